#pragma once
// Stand-ins for the phone's JNI bridge and GL state restore: they record what they were asked.
#include <string>
#include <vector>

namespace ae {

class JniBridge {
public:
    static void setJavaVM(void* vm);
    static void* javaVM();
};

class GLRestore {
public:
    static void initPrimitives();
    static void invalidateStateCache();
    static void reloadDefaultShaders();
    // In call order: "primitives", "state-cache", "shaders", ...
    static const std::vector<std::string>& calls();
    static void note(const std::string& what);
    // Forgets the calls and the VM.
    static void reset();
};

} // namespace ae
