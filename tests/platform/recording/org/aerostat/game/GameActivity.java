package org.aerostat.game;

import java.util.ArrayList;
import java.util.List;

// The phone shell with every call-up the library makes: each one is written down, with the frame
// it came in and the thread it came on, instead of being shown or played.  It loads the test's copy
// of the library, which carries the probe as well.
public class GameActivity {
    static {
        System.loadLibrary("aerostat_probe");
    }

    public native void nativeSetPaths(String assetsDir, String storeFile);
    public native void nativeInit(int width, int height);
    public native void nativeRender();
    public native void nativeOnPause();
    public native void nativeOnResume();
    public native void nativeTouch(int action, int pointerId, float x, float y);
    public native void nativeKeyBack();
    public native void nativeAccelerometer(float x, float y, float z);
    public native void nativeExit();
    public native void nativeUnlockArea();
    public native void nativeUnlockPilot();
    public native void nativeBuyItem();

    // One call-up: "playMusic /pack/MainMenuBGMusic.mp3 loop", "showMessageBox Exit|Do you ...".
    public record CallUp(long frame, String text, String thread) {}

    private static final List<CallUp> callUps = new ArrayList<>();

    public static List<CallUp> callUps() {
        synchronized (callUps) {
            return new ArrayList<>(callUps);
        }
    }

    private static void note(String text) {
        synchronized (callUps) {
            callUps.add(new CallUp(ShellProbe.frame(), text, Thread.currentThread().getName()));
        }
    }

    public static void showMessageBox(String title, String message) { note("showMessageBox " + title + "|" + message); }
    public static void preloadMusic(String path) { note("preloadMusic " + path); }
    public static void playMusic(String path, boolean loop) { note("playMusic " + path + (loop ? " loop" : " once")); }
    public static void stopMusic() { note("stopMusic"); }
    public static void pauseMusic() { note("pauseMusic"); }
    public static void resumeMusic() { note("resumeMusic"); }
    public static void preloadEffect(String path) { note("preloadEffect " + path); }
    public static void playEffect(String path) { note("playEffect " + path); }
    public static void setEffectsVolume(float volume) { note("setEffectsVolume " + volume); }
}
