/*
 * Checks the parts that take the place of a device: asset look-up, notifications, graphics restore
 * calls and the Java bridge. Each keeps a record of what it was asked, and the tests compare that
 * record with the calls just made. The state belongs to the process, so resetEngine has to clear
 * it, and EnvVar restores the environment at the end of its scope.
 */
#include "../support/EngineTest.h"

#include <cstdlib>
#include <optional>

using namespace ae;
using ae::test::EngineTest;

namespace {

// Sets an environment variable for one scope, then puts the old value back.
class EnvVar {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer
    // getenv returned. A null value removes the variable for the scope.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        // An unset old_ means the variable did not exist before, so it is removed again and not
        // left as an empty one.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Not owned: the name must outlive this object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

class StandInsTest : public EngineTest {};

} // namespace

TEST_F(StandInsTest, AssetRootIsTheSetFolderThenTheEnvironmentThenTheBuiltPack) {
    {
        EnvVar env("AEROSTAT_ASSETS", nullptr);
        EXPECT_EQ(FileUtils::assetRoot(), AEROSTAT_DEFAULT_ASSETS);
    }
    {
        EnvVar env("AEROSTAT_ASSETS", "");
        EXPECT_EQ(FileUtils::assetRoot(), AEROSTAT_DEFAULT_ASSETS);
    }
    // Stays in force to the end of the test, so the set folder below has to win over it.
    EnvVar env("AEROSTAT_ASSETS", "/from/env");
    EXPECT_EQ(FileUtils::assetRoot(), "/from/env");
    EXPECT_EQ(FileUtils::fullPathForFilename("tap.wav"), "/from/env/tap.wav");
    // The trailing slash must not double: "/set/" and "music/a.mp3" join to "/set/music/a.mp3".
    FileUtils::setAssetRoot("/set/");
    EXPECT_EQ(FileUtils::fullPathForFilename("music/a.mp3"), "/set/music/a.mp3");
    EXPECT_EQ(FileUtils::fullPathForFilename("/abs/b.mp3"), "/abs/b.mp3");
    EXPECT_EQ(FileUtils::pathFor("c.png"), "/set/c.png"); // the engine's own look-ups go unrecorded
    FileUtils::setAssetRoot("");
    // The environment's folder was only hidden by the set one and applies again.
    EXPECT_EQ(FileUtils::assetRoot(), "/from/env");
    // Names are recorded as they were asked for, not as full paths, and "c.png" is absent because
    // pathFor does not record.
    EXPECT_EQ(FileUtils::requests(), (std::vector<std::string>{"tap.wav", "music/a.mp3", "/abs/b.mp3"}));
    resetEngine();
    EXPECT_TRUE(FileUtils::requests().empty());
}

TEST_F(StandInsTest, TheBuiltPackHoldsTheFilesItNames) {
    EXPECT_TRUE(FileUtils::exists("EffectElems.plist"));
    EXPECT_FALSE(FileUtils::exists("NoSuchThing.plist"));
    EXPECT_FALSE(FileUtils::exists("")); // the folder itself is no file
}

TEST_F(StandInsTest, NotificationsReachTheirObserversAndAreRecorded) {
    int fg = 0, bg = 0;
    NotificationCenter::instance().addObserver("foreground", [&] { ++fg; });
    NotificationCenter::instance().addObserver("foreground", [&] { fg += 10; });
    NotificationCenter::instance().addObserver("background", [&] { ++bg; });
    NotificationCenter::instance().post("foreground");
    NotificationCenter::instance().post("nobody");
    // 1 + 10: both observers ran once. The sum is the same in either order, so their order is not
    // checked.
    EXPECT_EQ(fg, 11);
    EXPECT_EQ(bg, 0);
    // A post is recorded even when nobody observes its name.
    EXPECT_EQ(NotificationCenter::instance().posted(), (std::vector<std::string>{"foreground", "nobody"}));
}

TEST_F(StandInsTest, GLRestoreAndTheJniBridgeRecordWhatTheyWereAsked) {
    int vm = 0;
    // The pointer is only stored and compared here, so the address of a local will do.
    JniBridge::setJavaVM(&vm);
    GLRestore::initPrimitives();
    GLRestore::invalidateStateCache();
    GLRestore::reloadDefaultShaders();
    EXPECT_EQ(JniBridge::javaVM(), &vm);
    EXPECT_EQ(GLRestore::calls(), (std::vector<std::string>{"primitives", "state-cache", "shaders"}));
    resetEngine();
    EXPECT_EQ(JniBridge::javaVM(), nullptr);
    EXPECT_TRUE(GLRestore::calls().empty());
}
