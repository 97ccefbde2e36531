package org.aerostat.game;

// A shell without a single call-up drives the real library from the launch to the main menu,
// sends the back key there (the exit question has nowhere to go: declined) and taps start: the
// game goes on to the area selection.  The library's log lines are the caller's to read.
// Usage: BareShellRun STORE_TOOL ASSETS_DIR STORE_FILE
public final class BareShellRun {
    public static void main(String[] args) {
        ShellDrive drive = new ShellDrive();
        try {
            run(drive, args[0], args[1], args[2]);
        } catch (Exception e) {
            drive.check(false, "the run stopped: " + e);
        }
        System.exit(drive.finish());
    }

    private static String key(String storeTool, String storeFile, String key) throws Exception {
        return ShellDrive.store(storeTool, storeFile).get(key);
    }

    private static void run(ShellDrive drive, String storeTool, String assets, String storeFile) throws Exception {
        drive.onUi(() -> drive.shell.nativeSetPaths(assets, storeFile));
        drive.startRendering(() -> {});
        // The main menu writes that its music has started (the splash and the story take about 34 s).
        drive.waitFor("the main menu", 120, () -> "bool true".equals(key(storeTool, storeFile, "DHBGMusic")));
        Thread.sleep(1500); // its fade in
        drive.onUi(() -> drive.shell.nativeKeyBack());
        Thread.sleep(500);
        drive.check("float 0.3".equals(key(storeTool, storeFile, "DHLoading")), "still on the main menu");
        drive.tap(242, 55); // start
        drive.waitFor("start leads on", 20, () -> "float 1.5".equals(key(storeTool, storeFile, "DHLoading")));
        drive.check(true, "the game went on without the call-ups");
    }
}
