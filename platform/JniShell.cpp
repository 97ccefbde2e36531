/*
 * Turns each Shell method into one static Java call. bind fills the class and the method ids;
 * after that the public methods go through the call template, which makes a Call for the current
 * thread, converts the arguments to jvalues and invokes the method by its id. A null id, before
 * bind or for a method not found, makes the call do nothing. The Method enum is the shared index
 * of kMethods, ids_ and threwLogged_.
 */
#include "platform/JniShell.h"

#include "engine/base/Log.h"
#include "engine/platform/GLRestore.h"
#include "platform/JavaStrings.h"

#include <vector>

namespace native {
namespace {

constexpr const char* kClass = "org/aerostat/game/GameActivity";

struct MethodEntry {
    const char* name;
    const char* signature;
    const char* javaParameters; // for the log
};

// The rows must stand in the order of JniShell::Method: with two rows swapped, a call would reach
// the other row's Java method with the wrong arguments.
constexpr std::array<MethodEntry, JniShell::MethodCount> kMethods = {{
    {"showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", "String, String"},
    {"preloadMusic", "(Ljava/lang/String;)V", "String"},
    {"playMusic", "(Ljava/lang/String;Z)V", "String, boolean"},
    {"stopMusic", "()V", ""},
    {"pauseMusic", "()V", ""},
    {"resumeMusic", "()V", ""},
    {"preloadEffect", "(Ljava/lang/String;)V", "String"},
    {"playEffect", "(Ljava/lang/String;)V", "String"},
    {"setEffectsVolume", "(F)V", "float"},
}};

// Detaches a thread that a call-up attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

// The JDK's jni.h declares the env out-parameter as void**, Android's as JNIEnv**.
template <typename EnvOut>
jint attachThread(jint (*attach)(JavaVM*, EnvOut, void*), JavaVM* vm, JNIEnv** env) {
    // EnvOut is deduced from the AttachCurrentThread pointer passed in, so this one cast fits
    // either declaration.
    return attach(vm, reinterpret_cast<EnvOut>(env), nullptr);
}

JNIEnv* threadEnv() {
    auto* vm = static_cast<JavaVM*>(ae::JniBridge::javaVM());
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED || attachThread(vm->functions->AttachCurrentThread, vm, &env) != JNI_OK)
        return nullptr;
    // Reached only when this function has just attached the thread, so a thread the VM already
    // knew is never detached from here.
    thread_local AttachedThread attached;
    attached.vm = vm;
    return env;
}

} // namespace

// One call-up: the thread's env, the strings it passes (deleted afterwards, so a frame full of
// call-ups never fills the local reference table) and the exception check.
class JniShell::Call {
public:
    Call(JniShell& shell, Method m) : shell_(shell), method_(m) {
        // With no id env_ stays null, and no thread is attached for a call that would be skipped
        // anyway.
        if (shell.ids_[m]) env_ = threadEnv();
    }
    ~Call() {
        // Only the string overload of argument fills locals_, and it runs after the env check in
        // call, so the list is empty whenever env_ is null.
        for (jobject r : locals_) env_->DeleteLocalRef(r);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    explicit operator bool() const { return env_ != nullptr; }

    jvalue argument(const std::string& s) {
        jvalue v;
        v.l = toJava(env_, s);
        if (v.l) locals_.push_back(v.l);
        return v;
    }
    jvalue argument(bool b) {
        jvalue v;
        v.z = b ? JNI_TRUE : JNI_FALSE;
        return v;
    }
    jvalue argument(float f) {
        jvalue v;
        v.f = f;
        return v;
    }

    void invoke(const jvalue* args) {
        if (env_->ExceptionCheck()) return; // a string could not be made
        env_->CallStaticVoidMethodA(shell_.class_, shell_.ids_[method_], args);
        if (!env_->ExceptionCheck()) return;
        // One flag for each method: a call-up that throws on every frame is described and logged
        // once.
        if (!shell_.threwLogged_[method_]) {
            shell_.threwLogged_[method_] = true;
            env_->ExceptionDescribe();
            ae::logLine(std::string("phone: GameActivity.") + kMethods[method_].name +
                        " threw; the library goes on without it");
        }
        // Done on every throw, logged or not, since most JNI functions must not be called while an
        // exception is pending.
        env_->ExceptionClear();
    }

private:
    JniShell& shell_;
    Method method_;
    JNIEnv* env_ = nullptr;
    std::vector<jobject> locals_;
};

JniShell& JniShell::instance() {
    static JniShell shell;
    return shell;
}

void JniShell::bind(JNIEnv* env) {
    if (bound_ || !env) return;
    // Set before the lookup, so a class that was not found is not searched for again until reset.
    bound_ = true;
    jclass found = env->FindClass(kClass);
    if (!found) {
        env->ExceptionClear();
        ae::logLine("phone: no class org.aerostat.game.GameActivity; the shell gets no call-ups, every message "
                    "box counts as declined");
        return;
    }
    // FindClass gives a local reference that dies when the native call returns; the global one
    // keeps the class, and with it the method ids, valid for later calls.
    class_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        const MethodEntry& m = kMethods[i];
        ids_[i] = env->GetStaticMethodID(class_, m.name, m.signature);
        if (ids_[i]) continue;
        // A failed lookup leaves an exception pending, which has to go before the next
        // GetStaticMethodID.
        env->ExceptionClear();
        const std::string what = i == ShowMessageBox ? "every message box counts as declined" : "those calls are skipped";
        ae::logLine(std::string("phone: GameActivity has no static void ") + m.name + "(" + m.javaParameters + "); " +
                    what);
    }
}

void JniShell::reset() {
    // The class reference is left to the VM: a test's fake VM may be gone by now.
    bound_ = false;
    class_ = nullptr;
    // Call tests the ids, not class_, so clearing them is what stops call-ups until the next bind.
    ids_ = {};
    threwLogged_ = {};
}

template <typename... Args>
void JniShell::call(Method m, const Args&... args) {
    Call c(*this, m);
    if (!c) return;
    // In order, one more than needed so that a call without arguments has an array too.
    const jvalue values[] = {c.argument(args)..., jvalue{}};
    // For playMusic the array holds a string, a boolean and the spare; the VM reads only as many
    // values as the signature names. The strings live until c is destroyed, after the call.
    c.invoke(values);
}

void JniShell::showMessageBox(const std::string& title, const std::string& message) {
    call(ShowMessageBox, title, message);
}
void JniShell::preloadMusic(const std::string& path) { call(PreloadMusic, path); }
void JniShell::playMusic(const std::string& path, bool loop) { call(PlayMusic, path, loop); }
void JniShell::stopMusic() { call(StopMusic); }
void JniShell::pauseMusic() { call(PauseMusic); }
void JniShell::resumeMusic() { call(ResumeMusic); }
void JniShell::preloadEffect(const std::string& path) { call(PreloadEffect, path); }
void JniShell::playEffect(const std::string& path) { call(PlayEffect, path); }
void JniShell::setEffectsVolume(float volume) { call(SetEffectsVolume, volume); }

} // namespace native
