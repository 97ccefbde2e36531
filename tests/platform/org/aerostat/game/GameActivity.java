package org.aerostat.game;

// The phone shell's side of the library as the shell declares it: it loads libaerostat.so when
// the class loads, and every native lives on this class.  This shell has none of the call-ups
// (no message box, no sound), so the library must go on without them.
public class GameActivity {
    static {
        System.loadLibrary("aerostat");
    }

    // Where the assets are and where the store lives, before the first nativeInit.
    public native void nativeSetPaths(String assetsDir, String storeFile);
    // The renderer's surface was created (again, after the GL context was lost).
    public native void nativeInit(int width, int height);
    // The engine's frame drive and life-cycle events.
    public native void nativeRender();
    public native void nativeOnPause();
    public native void nativeOnResume();
    // Input, from the UI thread.
    public native void nativeTouch(int action, int pointerId, float x, float y);
    public native void nativeKeyBack();
    public native void nativeAccelerometer(float x, float y, float z);
    // Confirmed dialogs.
    public native void nativeExit();
    public native void nativeUnlockArea();
    public native void nativeUnlockPilot();
    public native void nativeBuyItem();
}
