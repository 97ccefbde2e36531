#pragma once
// The phone's JNI bridge (it keeps the VM) and the GL restore steps of a rebuilt context: each
// records what it was asked and hands the GL steps to the renderer in use, if one is.
#include <string>
#include <vector>

namespace ae {

class JniBridge {
public:
    static void setJavaVM(void* vm);
    static void* javaVM();
};

// What a renderer does for the restore steps, in the context current then.
class GLRestoreTarget {
public:
    virtual ~GLRestoreTarget() = default;
    virtual void restorePrimitives() = 0;
    virtual void restoreStateCache() = 0;
    virtual void restoreShaders() = 0;
};

class GLRestore {
public:
    static void initPrimitives();
    static void invalidateStateCache();
    static void reloadDefaultShaders();
    // In call order: "primitives", "state-cache", "shaders", ...
    static const std::vector<std::string>& calls();
    static void note(const std::string& what);
    // Forgets the calls and the VM (the target stays).
    static void reset();
    // The renderer that answers the steps (null: none, they are only recorded).
    static void setTarget(GLRestoreTarget* target);
    static GLRestoreTarget* target();
};

} // namespace ae
