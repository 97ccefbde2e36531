// What the leak checker of the sanitizer build leaves alone in these tests: memory that the
// system's D-Bus library (SDL reaches it when a real display opens) and Mesa's software GL driver
// keep until the process ends.  Nothing of ours is named here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n";
}
