package org.aerostat.game;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

// The whole game through the phone library, as a shell runs it: from a fresh store in a folder the
// shell names, the launch through the splash and the story to the main menu; the exit question
// there, declined; start, an area unlocked on the selection, area 1 played, the balloon steered by
// tilt both ways and the run paused with the back key; back out to the main menu and the exit
// question again, confirmed, which ends the game.  Touches, keys, tilt and answers come from the UI
// thread, frames from the render thread.  Afterwards every sound call-up is held against the trace
// of the same frames.  Meanwhile a shell without call-ups plays in a JVM of its own.  The render
// thread has a GL ES context, so the library draws; its picture of a frame of the splash is held
// against the desktop program's picture of the same frame.
// Usage: PhoneRun STORE_TOOL ASSETS_DIR BARE_SHELL_CLASSES LIBRARY_DIR DESKTOP_PROGRAM (or "-")
public final class PhoneRun {
    private final ShellDrive drive = new ShellDrive();
    private final String storeTool, assets;
    private String desktopProgram = "-";
    private final Path dir;
    private final String storeFile;

    private PhoneRun(String storeTool, String assets) throws Exception {
        this.storeTool = storeTool;
        this.assets = assets;
        dir = Files.createTempDirectory("aerostat-phone");
        storeFile = dir.resolve("store.sqlite").toString();
    }

    public static void main(String[] args) {
        int status;
        try {
            PhoneRun run = new PhoneRun(args[0], args[1]);
            if (args.length > 4) run.desktopProgram = args[4];
            Process bare = run.startBareShell(args[2], args[3]);
            try {
                run.play();
            } catch (Exception e) {
                run.drive.check(false, "the run stopped: " + e);
            }
            run.checkBareShell(bare);
            status = run.drive.finish();
        } catch (Exception e) {
            e.printStackTrace();
            status = 1;
        }
        System.exit(status);
    }

    // --- what the test sees of the game, read on the render thread ---

    private String scene() throws Exception { return drive.onRenderThread(ShellProbe::scene); }
    private long frame() throws Exception { return drive.onRenderThread(ShellProbe::frame); }
    private float[] balloon() throws Exception { return drive.onRenderThread(ShellProbe::balloon); }

    private void waitForScene(String name) throws Exception {
        drive.waitFor(name, 90, () -> name.equals(scene()));
    }

    private void waitFrames(long n) throws Exception {
        long until = frame() + n, deadline = System.nanoTime() + 60_000_000_000L;
        while (frame() < until) {
            if (System.nanoTime() > deadline) drive.require(false, n + " frames within a minute");
            Thread.sleep(20);
        }
    }

    private List<GameActivity.CallUp> callUpsSince(int from) {
        List<GameActivity.CallUp> all = GameActivity.callUps();
        return all.subList(Math.min(from, all.size()), all.size());
    }

    private boolean called(int from, String text) {
        return callUpsSince(from).stream().anyMatch(c -> c.text().equals(text));
    }

    private String key(String k) throws Exception { return ShellDrive.store(storeTool, storeFile).get(k); }

    // --- the picture ---

    // The splash as the library drew it: not one flat colour, and the same as the desktop program
    // draws that frame, within the goldens' tolerance.
    private void checkSplashPicture() throws Exception {
        Path phone = dir.resolve("phone.png");
        long shown = drive.onRenderThread(() -> ShellProbe.savePicture(phone.toString()) ? ShellProbe.frame() - 1 : -1);
        drive.require(shown >= 0, "the picture read back after a render");
        BufferedImage a = ImageIO.read(phone.toFile());
        java.util.Set<Integer> colours = new java.util.HashSet<>();
        for (int y = 0; y < a.getHeight(); y += 4)
            for (int x = 0; x < a.getWidth(); x += 4) colours.add(a.getRGB(x, y));
        drive.check(colours.size() > 4, "the splash is drawn, not one flat colour (" + colours.size() + " colours)");
        if (desktopProgram.equals("-")) return;

        Path desktop = dir.resolve("desktop.png");
        ShellDrive.run(desktopProgram, "--assets", assets, "--store", dir.resolve("desktop.sqlite").toString(), "--seed",
                       "1", "--size", ShellDrive.WIDTH + "x" + ShellDrive.HEIGHT, "--screenshot", Long.toString(shown),
                       desktop.toString());
        BufferedImage b = ImageIO.read(desktop.toFile());
        drive.require(b != null && b.getWidth() == a.getWidth() && b.getHeight() == a.getHeight(),
                      "the desktop program's picture of frame " + shown);
        String difference = ShellProbe.pictureDifference(phone.toString(), desktop.toString());
        drive.check(difference.isEmpty(), "frame " + shown + " as the desktop draws it"
                                              + (difference.isEmpty() ? "" : ": " + difference));
    }

    // --- the run ---

    private void play() throws Exception {
        // Enough coins for one unlock, and the first-run tutorial already seen, so the balloon can be
        // steered at once.
        ShellDrive.run(storeTool, storeFile, "set", "DHQcoins", "int", "25000", "DHQcoinTutorial", "bool", "true");
        String trace = dir.resolve("trace.txt").toString();
        drive.onUi(() -> {
            // Before the game starts: nothing happens.
            drive.shell.nativeTouch(0, 0, 10, 10);
            drive.shell.nativeKeyBack();
            drive.shell.nativeAccelerometer(1, 0, 0);
            drive.shell.nativeSetPaths(assets, storeFile);
        });
        boolean[] surface = {false};
        drive.startRendering(() -> {
            ShellProbe.traceTo(trace);
            drive.shell.nativeRender(); // before the surface: nothing
            surface[0] = ShellProbe.makeSurface(ShellDrive.WIDTH, ShellDrive.HEIGHT);
        });
        waitFrames(300);
        drive.require(surface[0], "the render thread has a GL ES context");
        checkSplashPicture();

        waitForScene("MainMenu");
        waitFrames(60);
        Map<String, String> launched = ShellDrive.store(storeTool, storeFile);
        drive.check("bool true".equals(launched.get("DHArea1Unlock")), "the launch wrote its defaults to the named store");
        drive.check("int 25000".equals(launched.get("DHQcoins")), "on the store the shell named");

        // The exit question, declined: the shell calls nothing and the menu takes touches.
        int mark = GameActivity.callUps().size();
        drive.onUi(() -> drive.shell.nativeKeyBack());
        drive.waitFor("the exit question", 10, () -> called(mark, "showMessageBox Exit|Do you really want to exit ?"));
        waitFrames(30);
        drive.check("MainMenu".equals(scene()), "declined, the main menu stays");

        // Start, with a second finger down and up in the sky meanwhile: only the first is the game's.
        drive.onUi(() -> {
            drive.shell.nativeTouch(0, 3, ShellDrive.px(242), ShellDrive.py(55));
            Thread.sleep(40);
            drive.shell.nativeTouch(5, 4, ShellDrive.px(60), ShellDrive.py(250));
            Thread.sleep(40);
            drive.shell.nativeTouch(2, 4, ShellDrive.px(80), ShellDrive.py(250));
            drive.shell.nativeTouch(6, 4, ShellDrive.px(80), ShellDrive.py(250));
            Thread.sleep(40);
            drive.shell.nativeTouch(1, 3, ShellDrive.px(242), ShellDrive.py(55));
        });
        waitForScene("SelectionScene");
        waitFrames(150); // the bars drop and the buttons come on

        // Area 2's card, and its unlock question; the shell confirms it twice.
        drive.swipe(400, 200, 160);
        waitFrames(30);
        int beforeUnlock = GameActivity.callUps().size();
        drive.tap(240, 165);
        drive.waitFor("the unlock question", 10,
                      () -> called(beforeUnlock, "showMessageBox Unlock Area|Unlock Desert Dunes for 20000 qcoins?"));
        drive.onUi(() -> {
            drive.shell.nativeUnlockArea();
            drive.shell.nativeUnlockArea();
        });
        waitFrames(10);
        drive.check("bool true".equals(key("DHArea2Unlock")), "area 2 unlocked");
        drive.check("int 5000".equals(key("DHQcoins")), "its price charged once (" + key("DHQcoins") + ")");

        // Back to area 1's card and play.
        drive.swipe(200, 400, 160);
        waitFrames(30);
        drive.tap(359, 38);
        waitForScene("Area1Scene");
        drive.check("int 1".equals(key("DHAreaPlayed")), "area 1 is played");
        waitFrames(60);

        // Tilt: lowering the right edge steers right, the left edge left.
        float[] start = balloon();
        drive.require(start != null, "the balloon is there");
        drive.onUi(() -> drive.shell.nativeAccelerometer(0.5f, -0.5f, 0.7f));
        waitFrames(90);
        float[] right = balloon();
        drive.onUi(() -> drive.shell.nativeAccelerometer(-0.5f, -0.5f, 0.7f));
        waitFrames(120);
        float[] left = balloon();
        drive.check(right[0] > start[0] + 100, "tilted right, the balloon went right: " + start[0] + " -> " + right[0]);
        drive.check(left[0] < start[0] - 100, "tilted left, it went left: " + right[0] + " -> " + left[0]);

        // The back key pauses the run: the panel drops with its sounds, the effects go quiet and the
        // balloon no longer follows the tilt.
        int beforePause = GameActivity.callUps().size();
        drive.onUi(() -> drive.shell.nativeKeyBack());
        drive.waitFor("the paused game mutes its effects", 10, () -> called(beforePause, "setEffectsVolume 0.0"));
        List<String> pauseCalls = new ArrayList<>();
        for (GameActivity.CallUp c : callUpsSince(beforePause)) pauseCalls.add(c.text());
        drive.check(pauseCalls.equals(List.of("playEffect " + assets + "/tap.wav",
                                              "playEffect " + assets + "/mainmenu_dropdown.mp3", "setEffectsVolume 0.0")),
                    "the pause panel's sounds " + pauseCalls);
        float[] paused = balloon();
        drive.onUi(() -> drive.shell.nativeAccelerometer(0.5f, -0.5f, 0.7f));
        waitFrames(60);
        drive.check(balloon()[0] == paused[0], "paused, the balloon holds still under tilt");
        drive.onUi(() -> drive.shell.nativeAccelerometer(0, -0.5f, 0.7f));

        // Exit from the panel to the selection, back to the main menu, and the exit question again.
        waitFrames(60);
        drive.tap(329, 143);
        waitForScene("SelectionScene");
        waitFrames(150);
        drive.onUi(() -> drive.shell.nativeKeyBack());
        waitForScene("MainMenu");
        waitFrames(60);
        int beforeExit = GameActivity.callUps().size();
        drive.onUi(() -> drive.shell.nativeKeyBack());
        drive.waitFor("the exit question again", 10, () -> called(beforeExit, "showMessageBox Exit|Do you really want to exit ?"));
        drive.onUi(() -> drive.shell.nativeExit());
        drive.waitFor("the end", 10, () -> drive.onRenderThread(ShellProbe::ended));
        long endFrame = frame();
        // The shell carries on a little as a shell would: nothing happens any more.
        drive.onUi(() -> {
            drive.shell.nativeTouch(0, 0, 400, 240);
            drive.shell.nativeTouch(1, 0, 400, 240);
            drive.shell.nativeKeyBack();
            drive.shell.nativeAccelerometer(0.3f, 0, 0);
        });
        Thread.sleep(300);
        drive.check(frame() == endFrame, "no frame after the end");
        drive.onRenderThread(() -> {
            ShellProbe.traceTo("");
            return null;
        });
        drive.stopRendering();

        checkPaths();
        checkCallUpsAgainstTrace(Files.readAllLines(Path.of(trace), StandardCharsets.UTF_8));
    }

    private void checkPaths() {
        String envStore = System.getenv("AEROSTAT_STORE");
        drive.check(envStore != null && !new File(envStore).exists(), "the store the environment named was never made");
        drive.check(GameActivity.callUps().get(0).text().equals("preloadMusic " + assets + "/QLoaderBGMusic.mp3"),
                    "the assets from the folder the shell named, not the environment's");
    }

    // The call-up a trace line stands for, or null for a line that is not a sound.
    private String callUpFor(String event, String fields) {
        String unquoted = fields.startsWith("\"") ? fields.substring(1, fields.indexOf('"', 1)) : fields;
        String path = unquoted.startsWith("/") ? unquoted : assets + "/" + unquoted;
        switch (event) {
        case "preload-music": return "preloadMusic " + unquoted;
        case "preload-sfx": return "preloadEffect " + unquoted;
        case "sfx": return "playEffect " + path;
        case "sfx-volume": return "setEffectsVolume " + Float.parseFloat(fields);
        case "music-play": return "playMusic " + path + (fields.endsWith(" loop") ? " loop" : " once");
        case "music-stop": return "stopMusic";
        case "music-pause": return "pauseMusic";
        case "music-resume": return "resumeMusic";
        case "msgbox": {
            String title = unquoted;
            String rest = fields.substring(title.length() + 3);
            return "showMessageBox " + title + "|" + rest.substring(1, rest.length() - 1);
        }
        default: return null;
        }
    }

    // Every call-up is the next sound or box of the trace, in the same frame; the trace may have
    // more stops, pauses and resumes, since the engine passes those on only when there is music to
    // act on.
    private void checkCallUpsAgainstTrace(List<String> trace) {
        List<GameActivity.CallUp> calls = GameActivity.callUps();
        drive.check(calls.stream().allMatch(c -> c.thread().equals("render")), "every call-up came on the render thread");
        int next = 0, matched = 0;
        String mismatch = null;
        Map<String, Integer> counts = new HashMap<>();
        for (String line : trace) {
            String[] parts = line.split(" ", 3);
            if (parts.length < 2) continue;
            String expected = callUpFor(parts[1], parts.length == 3 ? parts[2] : "");
            if (expected == null) continue;
            long frame = Long.parseLong(parts[0]);
            GameActivity.CallUp call = next < calls.size() ? calls.get(next) : null;
            if (call != null && call.frame() == frame && call.text().equals(expected)) {
                next++;
                matched++;
                counts.merge(parts[1], 1, Integer::sum);
                continue;
            }
            boolean passedOver = expected.equals("stopMusic") || expected.equals("pauseMusic") || expected.equals("resumeMusic");
            if (!passedOver && mismatch == null) mismatch = "trace line \"" + line + "\" against " + call;
        }
        drive.check(mismatch == null, "every sound and box of the trace reached the shell in its frame" +
                                      (mismatch == null ? "" : ": " + mismatch));
        drive.check(next == calls.size(), "no call-up the trace does not show (" + (calls.size() - next) + " left)");
        drive.check(counts.getOrDefault("music-play", 0) >= 4 && counts.getOrDefault("sfx", 0) >= 10 &&
                    counts.getOrDefault("msgbox", 0) == 3 && counts.getOrDefault("preload-sfx", 0) == 20,
                    matched + " call-ups held against the trace: " + counts);
    }

    // --- the shell without call-ups ---

    private Process startBareShell(String classes, String libraryDir) throws Exception {
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        return new ProcessBuilder(java, "-Djava.library.path=" + libraryDir, "-cp", classes,
                                  "org.aerostat.game.BareShellRun", storeTool, assets,
                                  dir.resolve("bare-store.sqlite").toString())
            .redirectOutput(dir.resolve("bare.out").toFile())
            .redirectError(dir.resolve("bare.err").toFile())
            .start();
    }

    private void checkBareShell(Process bare) throws Exception {
        boolean done = bare.waitFor(180, java.util.concurrent.TimeUnit.SECONDS);
        if (!done) bare.destroyForcibly();
        List<String> out = Files.readAllLines(dir.resolve("bare.out"));
        List<String> err = Files.readAllLines(dir.resolve("bare.err"));
        for (String line : out) System.out.println("  bare shell: " + line);
        drive.check(done && bare.exitValue() == 0, "the shell without call-ups played on");
        String[] methods = {"showMessageBox(String, String)", "preloadMusic(String)", "playMusic(String, boolean)",
                            "stopMusic()", "pauseMusic()", "resumeMusic()", "preloadEffect(String)",
                            "playEffect(String)", "setEffectsVolume(float)"};
        List<String> missing = err.stream().filter(l -> l.startsWith("aerostat: phone: GameActivity has no ")).toList();
        drive.check(missing.size() == methods.length, "one line for each missing call-up: " + missing);
        for (String m : methods)
            drive.check(missing.stream().filter(l -> l.contains(" static void " + m + ";")).count() == 1, "logged once: " + m);
    }
}
