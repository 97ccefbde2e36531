package org.aerostat.game;

// The test's view into the game (natives of the test's copy of the library).  Called on the
// render thread only, like the engine's own natives.
public final class ShellProbe {
    private ShellProbe() {}

    // The engine trace into this file from now on; "" closes it.
    public static native void traceTo(String path);
    public static native long frame();
    public static native boolean ended();
    // The running scene's layer, "" while a fade runs.
    public static native String scene();
    // The player's balloon {x, y} in design points, null outside an area.
    public static native float[] balloon();
    // A GL ES context of width x height pixels current on the calling thread from now on, as a
    // phone's GL view gives its render thread; false where none can be made.
    public static native boolean makeSurface(int width, int height);
    // The picture last drawn into that context, as a PNG file.
    public static native boolean savePicture(String path);
    // "" when the pictures of two PNG files match within the goldens' tolerance, else what differs
    // (any thread).
    public static native String pictureDifference(String actual, String expected);
}
