#pragma once
// A Java VM and JNI environment made of function tables, just enough for the library's call-ups:
// one class with the static methods the test names, strings, local references, exceptions and
// threads attaching and detaching.  Every static call is written down with its arguments.
#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace native::test {

class FakeJvm {
public:
    struct Call {
        std::string text; // "playMusic(/a.mp3, true)"
        std::thread::id thread;
    };

    // The class has the methods named (all nine call-ups when none are named).
    explicit FakeJvm(std::set<std::string> methods);
    ~FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;

    JavaVM* vm() { return &vm_; }
    JNIEnv* env() { return &env_; }

    bool classExists = true;
    // Calls of this method throw.
    std::string throwingMethod;

    std::vector<Call> calls() const;
    std::vector<std::string> callTexts() const;
    int classLookups = 0;
    int methodLookups = 0;
    int attaches = 0;
    int detaches = 0;
    int describes = 0;
    // Strings made and not yet deleted.
    std::size_t liveStrings() const { return strings_.size(); }
    bool exceptionPending() const { return pending_; }
    jstring newString(const std::u16string& s);

private:
    static FakeJvm* current();
    static FakeJvm*& currentSlot();
    static std::string text(jstring s);

    JNINativeInterface_ envTable_{};
    JNIInvokeInterface_ vmTable_{};
    JNIEnv env_{};
    JavaVM vm_{};
    std::set<std::string> methods_;
    std::vector<std::string> signatures_; // by method id - 1
    std::vector<std::string> names_;
    std::map<jstring, std::unique_ptr<std::u16string>> strings_;
    int classObject_ = 0;
    bool pending_ = false;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::set<std::thread::id> attached_;
};

} // namespace native::test
