package org.aerostat.game;

import java.io.File;
import java.util.Map;
import java.util.TreeMap;

// Drives libaerostat.so the way the phone shell does: load, surface created, frames from the render
// thread, the dialog callbacks from a thread of its own, background and a rebuilt GL context, and
// checks the store file afterwards.  Usage: ShellCheck STORE_TOOL (the store file is
// $AEROSTAT_STORE).
public final class ShellCheck {
    private static String storeTool;
    private static String storeFile;
    private static ShellDrive drive;

    private static Map<String, String> store() throws Exception {
        return ShellDrive.store(storeTool, storeFile);
    }

    private static void expectKey(Map<String, String> s, String key, String value) {
        drive.check(value.equals(s.get(key)), key + " reads " + value + " (was " + s.get(key) + ")");
    }

    // Renders at about 60 calls a second for the given time.
    private static void renderFor(GameActivity shell, long millis) throws InterruptedException {
        long end = System.nanoTime() + millis * 1_000_000L;
        while (System.nanoTime() < end) {
            shell.nativeRender();
            Thread.sleep(16);
        }
    }

    public static void main(String[] args) throws Exception {
        storeTool = args[0];
        storeFile = System.getenv("AEROSTAT_STORE");
        if (storeFile == null || storeFile.isEmpty()) throw new IllegalStateException("AEROSTAT_STORE is not set");
        // The last run's store, with the journal files SQLite keeps beside it.
        for (String side : new String[] {"", "-wal", "-shm", "-journal"}) new File(storeFile + side).delete();
        // The previous run left a chosen pilot, menu music started and three pending questions.
        ShellDrive.run(storeTool, storeFile, "set", "DHPilotPlayed", "int", "2", "DHBGMusic", "bool", "true",
            "DHUnlockArea", "int", "3", "DHUnlockPilot", "int", "4", "DHBuyItem", "int", "2",
            "DHPowerShield", "int", "1");

        drive = new ShellDrive(); // loads the library
        GameActivity shell = drive.shell;
        shell.nativeInit(800, 480);
        Map<String, String> launched = store();
        expectKey(launched, "DHArea1Unlock", "bool true");
        expectKey(launched, "DHPilot1Unlock", "bool true");
        expectKey(launched, "DHBGMusic", "bool false");
        expectKey(launched, "DHAreaPlayed", "int 1");
        expectKey(launched, "DHLoading", "float 0.3");
        expectKey(launched, "DHPopUpYPos", "int 0");
        expectKey(launched, "DHPilotPlayed", "int 2");
        expectKey(launched, "DHBalloonLife", "int 5");

        // The player confirms dialogs while the game runs, and once while it is in the background.
        Thread dialogs = new Thread(() -> {
            try {
                for (int i = 0; i < 3; i++) {
                    shell.nativeBuyItem();
                    Thread.sleep(40);
                }
                shell.nativeUnlockArea();
                Thread.sleep(40);
                shell.nativeUnlockPilot();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }, "dialogs");
        dialogs.start();
        renderFor(shell, 100);
        shell.nativeOnPause();
        renderFor(shell, 100);
        shell.nativeInit(800, 480); // the GL context was rebuilt meanwhile
        shell.nativeOnResume();
        renderFor(shell, 200);
        dialogs.join();
        // On into the splash.
        renderFor(shell, 2600);

        Map<String, String> answered = store();
        expectKey(answered, "DHPowerShield", "int 4");
        expectKey(answered, "DHArea3Unlock", "bool true");
        expectKey(answered, "DHPilot4Unlock", "bool true");
        Map<String, String> rest = new TreeMap<>(answered);
        rest.remove("DHPowerShield");
        rest.remove("DHArea3Unlock");
        rest.remove("DHPilot4Unlock");
        Map<String, String> launchedRest = new TreeMap<>(launched);
        launchedRest.remove("DHPowerShield");
        drive.check(rest.equals(launchedRest), "the second nativeInit and the callbacks touched no other key " + rest);

        shell.nativeExit();
        renderFor(shell, 100);
        // Ending the director makes the splash leave; neither it nor the callback writes a key.
        Map<String, String> ended = store();
        drive.check(ended.equals(answered), "nativeExit changed no key " + ended);
        renderFor(shell, 50); // frames after the end do nothing

        System.exit(drive.finish());
    }
}
