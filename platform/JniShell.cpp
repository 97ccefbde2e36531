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
        if (shell.ids_[m]) env_ = threadEnv();
    }
    ~Call() {
        for (jobject r : locals_) env_->DeleteLocalRef(r);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    explicit operator bool() const { return env_ != nullptr; }

    jstring string(const std::string& s) {
        jstring j = toJava(env_, s);
        if (j) locals_.push_back(j);
        return j;
    }

    void invoke(const jvalue* args) {
        if (env_->ExceptionCheck()) return; // a string could not be made
        env_->CallStaticVoidMethodA(shell_.class_, shell_.ids_[method_], args);
        if (!env_->ExceptionCheck()) return;
        if (!shell_.threwLogged_[method_]) {
            shell_.threwLogged_[method_] = true;
            env_->ExceptionDescribe();
            ae::logLine(std::string("phone: GameActivity.") + kMethods[method_].name +
                        " threw; the library goes on without it");
        }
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
    bound_ = true;
    jclass found = env->FindClass(kClass);
    if (!found) {
        env->ExceptionClear();
        ae::logLine("phone: no class org.aerostat.game.GameActivity; the shell gets no call-ups, every message "
                    "box counts as declined");
        return;
    }
    class_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        const MethodEntry& m = kMethods[i];
        ids_[i] = env->GetStaticMethodID(class_, m.name, m.signature);
        if (ids_[i]) continue;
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
    ids_ = {};
    threwLogged_ = {};
}

void JniShell::callWithString(Method m, const std::string& text) {
    Call call(*this, m);
    if (!call) return;
    jvalue args[1];
    args[0].l = call.string(text);
    call.invoke(args);
}

void JniShell::callPlain(Method m) {
    Call call(*this, m);
    if (call) call.invoke(nullptr);
}

void JniShell::showMessageBox(const std::string& title, const std::string& message) {
    Call call(*this, ShowMessageBox);
    if (!call) return;
    jvalue args[2];
    args[0].l = call.string(title);
    args[1].l = call.string(message);
    call.invoke(args);
}

void JniShell::playMusic(const std::string& path, bool loop) {
    Call call(*this, PlayMusic);
    if (!call) return;
    jvalue args[2];
    args[0].l = call.string(path);
    args[1].z = loop ? JNI_TRUE : JNI_FALSE;
    call.invoke(args);
}

void JniShell::setEffectsVolume(float volume) {
    Call call(*this, SetEffectsVolume);
    if (!call) return;
    jvalue args[1];
    args[0].f = volume;
    call.invoke(args);
}

void JniShell::preloadMusic(const std::string& path) { callWithString(PreloadMusic, path); }
void JniShell::preloadEffect(const std::string& path) { callWithString(PreloadEffect, path); }
void JniShell::playEffect(const std::string& path) { callWithString(PlayEffect, path); }
void JniShell::stopMusic() { callPlain(StopMusic); }
void JniShell::pauseMusic() { callPlain(PauseMusic); }
void JniShell::resumeMusic() { callPlain(ResumeMusic); }

} // namespace native
