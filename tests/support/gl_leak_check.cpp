// How the leak checker of the sanitizer build runs in the programs that draw with the system's GL.
//
// Its walk over thread-local storage faults at exit on the dynamic block of the GL driver that
// Mesa loads (the test passes, then the process dies), so that walk is off.  What only
// thread-local storage points at then looks leaked: the per-thread state of SDL, GLib, the
// dynamic loader and the C library's dlerror.  Those, and what the D-Bus library and the GL
// driver keep until the process ends, are left alone.  Nothing of ours is named here.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:swrast_dri.so\n"
           "leak:ld-linux-x86-64.so\n"
           "leak:_dlerror_run\n";
}
