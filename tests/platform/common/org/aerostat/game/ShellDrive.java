package org.aerostat.game;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.FutureTask;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// Drives the library the way a phone shell does: a render thread that creates the surface and
// renders about 60 times a second (and runs what the test asks of it between two renders, as a
// GLSurfaceView's queued events), and a UI thread that sends touches, keys, tilt and dialog answers.
// Also the checks and the store read through store_tool.  Compiled next to each shell's
// GameActivity.
final class ShellDrive {
    static final int WIDTH = 800, HEIGHT = 480;

    final GameActivity shell = new GameActivity(); // loads the library
    private final LinkedBlockingQueue<Runnable> renderJobs = new LinkedBlockingQueue<>();
    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> new Thread(r, "ui"));
    private volatile boolean rendering = true;
    private Thread render;
    private int failures = 0;

    interface UiAction {
        void run() throws Exception;
    }

    interface Condition {
        boolean holds() throws Exception;
    }

    void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    // A check the rest of the run stands on.
    void require(boolean ok, String what) {
        check(ok, what);
        if (!ok) throw new IllegalStateException("cannot go on: " + what);
    }

    // Prints the summary; the process's exit status.
    int finish() {
        stopRendering();
        ui.shutdownNow();
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        return failures == 0 ? 0 : 1;
    }

    // The render thread: `first` runs on it before the surface is created.
    void startRendering(Runnable first) {
        render = new Thread(() -> {
            first.run();
            shell.nativeInit(WIDTH, HEIGHT);
            while (rendering) {
                for (Runnable job; (job = renderJobs.poll()) != null; ) job.run();
                shell.nativeRender();
                try {
                    Thread.sleep(16);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "render");
        render.start();
    }

    void stopRendering() {
        if (render == null) return;
        rendering = false;
        try {
            render.join(10_000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        render = null;
    }

    <T> T onRenderThread(Callable<T> job) throws Exception {
        FutureTask<T> task = new FutureTask<>(job);
        renderJobs.add(task);
        return task.get(30, TimeUnit.SECONDS);
    }

    void onUi(UiAction action) throws Exception {
        ui.submit(() -> {
            action.run();
            return null;
        }).get(30, TimeUnit.SECONDS);
    }

    // Design points (480 x 320, y up) to the view's pixels (y down).
    static float px(float x) { return x * WIDTH / 480f; }
    static float py(float y) { return (320f - y) * HEIGHT / 320f; }

    // A finger down and up again a few frames later, on the UI thread.
    void tap(float x, float y) throws Exception {
        onUi(() -> {
            shell.nativeTouch(0, 0, px(x), py(y));
            Thread.sleep(60);
            shell.nativeTouch(1, 0, px(x), py(y));
        });
    }

    // A drag along y from x0 to x1 in a few moves.
    void swipe(float x0, float x1, float y) throws Exception {
        onUi(() -> {
            shell.nativeTouch(0, 0, px(x0), py(y));
            for (int i = 1; i <= 4; i++) {
                Thread.sleep(30);
                shell.nativeTouch(2, 0, px(x0 + (x1 - x0) * i / 4f), py(y));
            }
            Thread.sleep(30);
            shell.nativeTouch(1, 0, px(x1), py(y));
        });
    }

    // Waits, without a fixed pause, until the condition holds; fails the run after `seconds`.
    void waitFor(String what, double seconds, Condition condition) throws Exception {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (!condition.holds()) {
            if (System.nanoTime() > end) require(false, what + " (waited " + seconds + " s)");
            Thread.sleep(20);
        }
        System.out.println("ok   " + what);
    }

    static List<String> run(String... command) throws Exception {
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        List<String> lines = new ArrayList<>();
        try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream()))) {
            for (String line; (line = r.readLine()) != null; ) lines.add(line);
        }
        if (p.waitFor() != 0) throw new IllegalStateException(String.join(" ", command) + " failed: " + lines);
        return lines;
    }

    // key -> "type value", as the file holds it now (lines of anything else are passed over).
    static Map<String, String> store(String storeTool, String storeFile) throws Exception {
        Map<String, String> out = new TreeMap<>();
        for (String line : run(storeTool, storeFile)) {
            String[] parts = line.split(" ", 2);
            if (parts.length == 2 && parts[0].startsWith("DH")) out.put(parts[0], parts[1]);
        }
        return out;
    }
}
