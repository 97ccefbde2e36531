package org.aerostat.game;

// The phone shell's side of the library as the shell declares it: it loads libaerostat.so when
// the class loads, and every native lives on this class.
public class GameActivity {
    static {
        System.loadLibrary("aerostat");
    }

    // The renderer's surface was created (again, after the GL context was lost).
    public native void nativeInit(int width, int height);
    // The engine's frame drive and life-cycle events.
    public native void nativeRender();
    public native void nativeOnPause();
    public native void nativeOnResume();
    // Confirmed dialogs.
    public native void nativeExit();
    public native void nativeUnlockArea();
    public native void nativeUnlockPilot();
    public native void nativeBuyItem();
}
