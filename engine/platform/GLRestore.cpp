/*
 * Keeps the VM pointer, the renderer target and the call log in function-local statics, created on
 * first use and changed through the references their accessors return. Each restore step logs its
 * name before it calls the target, so the log reads the same with or without a renderer.
 */
#include "engine/platform/GLRestore.h"

namespace ae {
namespace {
void*& vm() {
    static void* v = nullptr;
    return v;
}
GLRestoreTarget*& currentTarget() {
    static GLRestoreTarget* t = nullptr;
    return t;
}
std::vector<std::string>& callLog() {
    static std::vector<std::string> c;
    return c;
}
} // namespace

void JniBridge::setJavaVM(void* v) { vm() = v; }
void* JniBridge::javaVM() { return vm(); }

void GLRestore::initPrimitives() {
    note("primitives");
    if (currentTarget()) currentTarget()->restorePrimitives();
}
void GLRestore::invalidateStateCache() {
    note("state-cache");
    if (currentTarget()) currentTarget()->restoreStateCache();
}
void GLRestore::reloadDefaultShaders() {
    note("shaders");
    if (currentTarget()) currentTarget()->restoreShaders();
}
// The target is not owned; set null before destroying it.
void GLRestore::setTarget(GLRestoreTarget* t) { currentTarget() = t; }
GLRestoreTarget* GLRestore::target() { return currentTarget(); }
const std::vector<std::string>& GLRestore::calls() { return callLog(); }
void GLRestore::note(const std::string& what) { callLog().push_back(what); }

void GLRestore::reset() {
    callLog().clear();
    vm() = nullptr;
}

} // namespace ae
