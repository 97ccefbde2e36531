// The call-ups through JNI on a fake VM: looked up once, a missing method logged once and skipped,
// arguments as Java gets them, strings released, foreign threads attached and detached, a throwing
// call-up cleared.
#include "FakeJvm.h"
#include "platform/JavaStrings.h"
#include "platform/JniShell.h"

#include "engine/platform/GLRestore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace native::test {
namespace {

// Each test builds a FakeJvm, binds the one JniShell to it, makes call-ups through the Shell
// interface and compares what the fake wrote down: call texts, lookup and attach counts, pending
// exceptions. The shell and the VM pointer in JniBridge outlive a test's fake, so TearDown clears
// both. The log is captured from before the binding, because missing methods are reported there
// and not at the calls. The JavaStrings tests need no bound shell and check the text conversions
// by themselves.
class JniShellTest : public ::testing::Test {
protected:
    // The FakeJvm is a local of the test body and already gone here; the next test must not start
    // with a binding or VM pointer that refers to it.
    void TearDown() override {
        JniShell::instance().reset();
        ae::JniBridge::setJavaVM(nullptr);
    }
    // A VM kept by the library load, and the shell bound from a call the shell made.
    JniShell& bound(FakeJvm& jvm) {
        // The call-ups take no JNIEnv, so the VM has to be known as well as the env that bind
        // looks the methods up with.
        ae::JniBridge::setJavaVM(jvm.vm());
        JniShell::instance().bind(jvm.env());
        return JniShell::instance();
    }
    // One call of each of the nine call-ups; the expected lists below follow this order.
    static void callEveryMethod(Shell& shell) {
        shell.showMessageBox("Exit", "Do you really want to exit ?");
        shell.preloadMusic("/pack/a.mp3");
        shell.playMusic("/pack/a.mp3", true);
        shell.stopMusic();
        shell.pauseMusic();
        shell.resumeMusic();
        shell.preloadEffect("/pack/tap.wav");
        shell.playEffect("/pack/tap.wav");
        shell.setEffectsVolume(0.25f);
    }
};

} // namespace

TEST_F(JniShellTest, EveryCallUpReachesItsStaticMethodWithItsArgumentsAndLeavesNoLocalReference) {
    FakeJvm jvm({});
    JniShell& shell = bound(jvm);
    callEveryMethod(shell);
    // The helper only plays with loop true, so the false case is added here.
    shell.playMusic("/pack/b.mp3", false);
    // The last four bytes are U+1F388, which Java holds as the pair D83C DF88. JNI's own modified
    // UTF-8 has no four-byte form, so standard UTF-8 can't simply be handed over.
    shell.playEffect("/données/tap\xF0\x9F\x8E\x88.wav"); // outside the basic plane too
    EXPECT_EQ(jvm.callTexts(), (std::vector<std::string>{
                                   "showMessageBox(Exit, Do you really want to exit ?)",
                                   "preloadMusic(/pack/a.mp3)",
                                   "playMusic(/pack/a.mp3, true)",
                                   "stopMusic()",
                                   "pauseMusic()",
                                   "resumeMusic()",
                                   "preloadEffect(/pack/tap.wav)",
                                   "playEffect(/pack/tap.wav)",
                                   "setEffectsVolume(0.25)",
                                   "playMusic(/pack/b.mp3, false)",
                                   "playEffect(/données/tap\xF0\x9F\x8E\x88.wav)",
                               }));
    // Eight strings were made: two for the box and six paths.
    EXPECT_EQ(jvm.liveStrings(), 0u);
    EXPECT_EQ(jvm.attaches, 0) << "the thread the VM knows is not attached again";
}

TEST_F(JniShellTest, TheClassAndMethodsAreLookedUpOnceAndAMissingMethodIsLoggedOnceAndSkipped) {
    FakeJvm jvm({"playMusic", "stopMusic"});
    storetest::LogCapture log;
    JniShell& shell = bound(jvm);
    // A second bind must find the work done: the counts below stay at one class and nine methods,
    // found or not.
    shell.bind(jvm.env());
    EXPECT_EQ(jvm.classLookups, 1);
    EXPECT_EQ(jvm.methodLookups, 9);
    ASSERT_EQ(log.lines.size(), 7u) << "one line for each missing method";
    // The message box is looked up first and has its own wording, since skipping it still has to
    // mean an answer.
    EXPECT_EQ(log.lines.front(),
              "phone: GameActivity has no static void showMessageBox(String, String); every message box counts "
              "as declined");
    for (const char* missing : {"preloadMusic(String)", "pauseMusic()", "resumeMusic()", "preloadEffect(String)",
                                "playEffect(String)", "setEffectsVolume(float)"}) {
        const std::string line = std::string("phone: GameActivity has no static void ") + missing +
                                 "; those calls are skipped";
        // Six such lines and the message box's make the seven, so no line is left unexplained.
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), 1) << line;
    }

    // 27 calls, of which the two known methods of each round arrive: six.
    for (int i = 0; i < 3; ++i) callEveryMethod(shell);
    EXPECT_EQ(jvm.callTexts(), (std::vector<std::string>{"playMusic(/pack/a.mp3, true)", "stopMusic()",
                                                         "playMusic(/pack/a.mp3, true)", "stopMusic()",
                                                         "playMusic(/pack/a.mp3, true)", "stopMusic()"}));
    EXPECT_EQ(log.lines.size(), 7u) << "nothing logged at the calls";
    EXPECT_EQ(jvm.methodLookups, 9) << "no lookup at a call";
    // A failed method lookup leaves a Java exception pending, and few JNI calls are allowed until
    // it is cleared.
    EXPECT_FALSE(jvm.exceptionPending());
    EXPECT_EQ(jvm.liveStrings(), 0u);
}

TEST_F(JniShellTest, WithoutTheShellsClassNothingIsCalledAndOneLineSaysSo) {
    FakeJvm jvm({});
    jvm.classExists = false;
    storetest::LogCapture log;
    JniShell& shell = bound(jvm);
    callEveryMethod(shell);
    EXPECT_TRUE(jvm.callTexts().empty());
    // With no class there is nothing to ask for methods, so the single line stands for all nine.
    EXPECT_EQ(jvm.methodLookups, 0);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(jvm.exceptionPending());

    // Unbound (no VM call came in yet): nothing is called either.
    JniShell::instance().reset();
    callEveryMethod(JniShell::instance());
    EXPECT_TRUE(jvm.callTexts().empty());
}

TEST_F(JniShellTest, AThreadTheVmDoesNotKnowIsAttachedForItsCallsAndDetachedWhenItEnds) {
    FakeJvm jvm({});
    JniShell& shell = bound(jvm);
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        shell.playEffect("/pack/a.wav");
        shell.playEffect("/pack/b.wav");
        // Checked on the worker itself, between its last call and its end; detaching after each
        // call would show here as 2.
        EXPECT_EQ(jvm.detaches, 0) << "attached for as long as the thread lives";
    });
    // The join returns once the thread has ended, so the counts can be read without a race and the
    // detach has happened.
    t.join();
    EXPECT_EQ(jvm.attaches, 1);
    EXPECT_EQ(jvm.detaches, 1);
    const auto calls = jvm.calls();
    ASSERT_EQ(calls.size(), 2u);
    // Both calls ran on the worker itself, under the one attachment, and were not passed to the
    // test's thread.
    EXPECT_EQ(calls[0].thread, worker);
    EXPECT_EQ(calls[1].thread, worker);
}

TEST_F(JniShellTest, AThrowingCallUpIsClearedAndLoggedTheFirstTime) {
    FakeJvm jvm({});
    jvm.throwingMethod = "playEffect";
    storetest::LogCapture log;
    JniShell& shell = bound(jvm);
    for (int i = 0; i < 3; ++i) {
        shell.playEffect("/pack/tap.wav");
        // Checked inside the loop: an exception left by one call would otherwise be hidden by the
        // clearing of the next.
        EXPECT_FALSE(jvm.exceptionPending());
    }
    shell.stopMusic();
    // Three playEffect and one stopMusic; the fake writes a call down even when it throws.
    EXPECT_EQ(jvm.callTexts().size(), 4u) << "every call still made, the next method too";
    EXPECT_EQ(log.lines, std::vector<std::string>{"phone: GameActivity.playEffect threw; the library goes on without it"});
    EXPECT_EQ(jvm.describes, 1);
}

TEST(JavaStrings, Utf8AndUtf16RoundTripAndMalformedInputBecomesTheReplacement) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"tap.wav", u"tap.wav"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x8E\x88", u"\U0001F388"}, // a surrogate pair in Java
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // Valid text must survive both ways; E2 82 AC becomes 20AC and then the same three bytes
    // again.
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
    }

    struct Bad {
        std::string utf8;
        std::u16string utf16;
    } malformed[] = {
        {"\xFF", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},             // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},     // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // a surrogate written out
        {"\xE2\x28\xA1", u"\uFFFD(\uFFFD"},
    };
    // One way only, as U+FFFD doesn't lead back to the bytes it replaced. A byte that is valid by
    // itself is kept: in E2 28 A1 the 28 stays as "(" between two replacements.
    for (const Bad& b : malformed) EXPECT_EQ(toUtf16(b.utf8), b.utf16);
    EXPECT_EQ(toUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy") << "an unpaired surrogate";
    EXPECT_EQ(toUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

TEST(JavaStrings, JavaStringsReadBackWhole) {
    FakeJvm jvm({});
    // A null jstring and an empty one both read as "", so callers can't tell them apart.
    EXPECT_EQ(fromJava(jvm.env(), nullptr), "");
    const jstring s = toJava(jvm.env(), "/data/\xC3\xA9t\xC3\xA9/store.sqlite");
    EXPECT_EQ(fromJava(jvm.env(), s), "/data/\xC3\xA9t\xC3\xA9/store.sqlite");
    EXPECT_EQ(fromJava(jvm.env(), jvm.newString(u"")), "");
}

} // namespace native::test
