/*
 * Stands in for a Java virtual machine by filling the JNI function tables with small lambdas, so
 * native code can run its calls without Java. The entries find their object through one static
 * slot, which the constructor sets and the destructor clears; only one instance can therefore
 * serve at a time, and it must outlive the calls made through it. Strings live in a map keyed by
 * their handles, and each static call is written out as text with its thread for tests to read
 * back. Failures are played by a pending flag that stays up until ExceptionClear.
 */
#include "FakeJvm.h"

#include "platform/JavaStrings.h"

#include <cstdio>

namespace native::test {

// JNI tables hold plain function pointers, so the lambdas cannot capture the object and have to
// fetch it from here.
FakeJvm*& FakeJvm::currentSlot() {
    static FakeJvm* slot = nullptr;
    return slot;
}

FakeJvm* FakeJvm::current() { return currentSlot(); }

// A handle that was already released gives "<dangling>" in the recorded call, so a string freed
// too early shows up in the text.
std::string FakeJvm::text(jstring s) {
    auto it = current()->strings_.find(s);
    return it == current()->strings_.end() ? "<dangling>" : toUtf8(*it->second);
}

jstring FakeJvm::newString(const std::u16string& s) {
    auto owned = std::make_unique<std::u16string>(s);
    // The handle is the address of the string on the heap, which stays the same when the pointer
    // moves into the map.
    auto* handle = reinterpret_cast<jstring>(owned.get());
    strings_[handle] = std::move(owned);
    return handle;
}

FakeJvm::FakeJvm(std::set<std::string> methods) : methods_(std::move(methods)) {
    // An empty set means the full list; a test that wants a method to be missing names the ones
    // that exist.
    if (methods_.empty())
        methods_ = {"showMessageBox", "preloadMusic", "playMusic",  "stopMusic",       "pauseMusic",
                    "resumeMusic",    "preloadEffect", "playEffect", "setEffectsVolume"};
    currentSlot() = this;
    // The constructing thread starts out attached and is not counted in attaches.
    attached_.insert(std::this_thread::get_id());

    vmTable_.GetEnv = [](JavaVM*, void** penv, jint) -> jint {
        FakeJvm* j = current();
        std::lock_guard<std::mutex> lock(j->mutex_);
        if (!j->attached_.count(std::this_thread::get_id())) return JNI_EDETACHED;
        *penv = &j->env_;
        return JNI_OK;
    };
    vmTable_.AttachCurrentThread = [](JavaVM*, void** penv, void*) -> jint {
        FakeJvm* j = current();
        std::lock_guard<std::mutex> lock(j->mutex_);
        j->attached_.insert(std::this_thread::get_id());
        ++j->attaches;
        *penv = &j->env_;
        return JNI_OK;
    };
    vmTable_.DetachCurrentThread = [](JavaVM*) -> jint {
        FakeJvm* j = current();
        std::lock_guard<std::mutex> lock(j->mutex_);
        j->attached_.erase(std::this_thread::get_id());
        ++j->detaches;
        return JNI_OK;
    };
    vm_.functions = &vmTable_;

    envTable_.FindClass = [](JNIEnv*, const char* name) -> jclass {
        FakeJvm* j = current();
        ++j->classLookups;
        if (!j->classExists || std::string(name) != "org/aerostat/game/GameActivity") {
            j->pending_ = true; // NoClassDefFoundError
            return nullptr;
        }
        return reinterpret_cast<jclass>(&j->classObject_);
    };
    envTable_.NewGlobalRef = [](JNIEnv*, jobject o) -> jobject { return o; };
    // Handles that are not strings are not in the map, so erasing them does nothing.
    envTable_.DeleteLocalRef = [](JNIEnv*, jobject o) { current()->strings_.erase(static_cast<jstring>(o)); };
    envTable_.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
        FakeJvm* j = current();
        ++j->methodLookups;
        // Only the name decides whether a method exists; the signature is kept to read the
        // arguments later.
        if (!j->methods_.count(name)) {
            j->pending_ = true; // NoSuchMethodError
            return nullptr;
        }
        j->names_.push_back(name);
        j->signatures_.push_back(sig);
        // The id is the position counted from 1, so the first method does not get a null id. The
        // call subtracts the 1 again.
        return reinterpret_cast<jmethodID>(j->names_.size());
    };
    envTable_.CallStaticVoidMethodA = [](JNIEnv*, jclass, jmethodID id, const jvalue* args) {
        FakeJvm* j = current();
        const auto index = reinterpret_cast<std::size_t>(id) - 1;
        const std::string& sig = j->signatures_.at(index);
        std::string out = j->names_.at(index) + "(";
        std::size_t arg = 0;
        // Walks the parameter types between the brackets. For "(Ljava/lang/String;Z)V" it reads a
        // string at L, jumps to the semicolon, then reads a boolean at Z, with arg going from 0 to
        // 1.
        for (std::size_t i = 1; i < sig.size() && sig[i] != ')'; ++i, ++arg) {
            if (arg) out += ", ";
            if (sig[i] == 'L') {
                out += text(static_cast<jstring>(args[arg].l));
                i = sig.find(';', i);
            } else if (sig[i] == 'Z') {
                out += args[arg].z ? "true" : "false";
            } else if (sig[i] == 'F') {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(args[arg].f));
                out += buf;
            }
        }
        out += ")";
        {
            std::lock_guard<std::mutex> lock(j->mutex_);
            j->calls_.push_back({out, std::this_thread::get_id()});
        }
        // The call is recorded before the exception is raised, so a throwing method still appears
        // in the list.
        if (j->names_.at(index) == j->throwingMethod) j->pending_ = true;
    };
    envTable_.ExceptionCheck = [](JNIEnv*) -> jboolean { return current()->pending_ ? JNI_TRUE : JNI_FALSE; };
    envTable_.ExceptionClear = [](JNIEnv*) { current()->pending_ = false; };
    envTable_.ExceptionDescribe = [](JNIEnv*) { ++current()->describes; };
    envTable_.NewString = [](JNIEnv*, const jchar* chars, jsize n) -> jstring {
        return current()->newString(std::u16string(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(n)));
    };
    envTable_.GetStringLength = [](JNIEnv*, jstring s) -> jsize {
        // at() throws for a handle that was released or never made here.
        return static_cast<jsize>(current()->strings_.at(s)->size());
    };
    envTable_.GetStringRegion = [](JNIEnv*, jstring s, jsize start, jsize n, jchar* out) {
        const std::u16string& str = *current()->strings_.at(s);
        for (jsize i = 0; i < n; ++i) out[i] = str[static_cast<std::size_t>(start + i)];
    };
    env_.functions = &envTable_;
}

FakeJvm::~FakeJvm() { currentSlot() = nullptr; }

std::vector<FakeJvm::Call> FakeJvm::calls() const {
    // The copy is made under the lock, so a test can read it while other threads go on calling.
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeJvm::callTexts() const {
    std::vector<std::string> out;
    for (const Call& c : calls()) out.push_back(c.text);
    return out;
}

} // namespace native::test
