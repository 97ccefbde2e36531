// The splash and the second splash on the frame clock: the logos' drops and fades, the jingle, the
// mascot's flight and animation, the cut to the second splash at 15.7 s and its fade into the story.
#include "Classes/OFLoader.h"
#include "Classes/QLoader.h"
#include "tests/Classes/Intro/IntroTest.h"

#include <algorithm>
#include <cstdio>

using intro_test::IntroTest;
using intro_test::Timeline;

namespace {

class Splash : public IntroTest {
protected:
    // The timeline is taken before the scene's first step, so it starts at the next frame to run,
    // the one in which the scene's actions begin. Stepping a frame between the two calls would
    // shift every moment checked below.
    Timeline launch() {
        director().runWithScene(QLoader::scene());
        return enteredNow();
    }
    static QLoader* splash() { return layer<QLoader>(); }
    static ae::Vec2 pos(const ae::Node* n) { return n->position(); }
};

// A null node ends this helper before it is dereferenced, but the calling test goes on, so a
// caller that uses the pointer itself needs its own check.
void expectAt(const ae::Node* n, float x, float y, const char* what) {
    ASSERT_NE(n, nullptr) << what;
    EXPECT_FLOAT_EQ(n->x(), x) << what;
    EXPECT_FLOAT_EQ(n->y(), y) << what;
}

std::string qor(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "qor%d.png", i);
    return name;
}

} // namespace

TEST_F(Splash, LogosFadeInTurn) {
    const Timeline tl = launch();
    QLoader* q = splash();
    ASSERT_NE(q, nullptr);
    ae::Sprite* game = q->gameLogo.get();
    ae::Sprite* second = q->secondLogo.get();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frameName(game), "game_logo.png");
    EXPECT_EQ(frameName(second), "orvel_logo2.png");
    expectAt(game, 240, 160, "game logo");
    expectAt(second, 240, 160, "second logo");
    EXPECT_FLOAT_EQ(game->scale(), 0.9f);
    EXPECT_EQ(game->zOrder(), 1);
    EXPECT_EQ(second->zOrder(), 0);

    struct Moment {
        double t;
        int game, second;
    };
    // Each fade is sampled at its ends and its middle: the game logo goes out from 1.0 to 2.0 s,
    // the second comes in from 2.2 to 3.2 s, holds until 5.2 s and is gone at 6.2 s. Half of 255
    // is 127.5, hence the tolerance of 1 below.
    const Moment moments[] = {
        {0.0, 255, 0},   {1.0, 255, 0},   {1.5, 127, 0},   {2.0, 0, 0},   {2.2, 0, 0},
        {2.7, 0, 127},   {3.2, 0, 255},   {5.2, 0, 255},   {5.7, 0, 127}, {6.2, 0, 0},
    };
    // The clock only runs forward, so the moments have to stay in ascending order; one whose frame
    // has already run is reported as a failure.
    for (const Moment& m : moments) {
        runTo(tl, m.t);
        EXPECT_NEAR(game->opacity(), m.game, 1) << "game logo at " << m.t << " s";
        EXPECT_NEAR(second->opacity(), m.second, 1) << "second logo at " << m.t << " s";
    }
}

TEST_F(Splash, MakerLogoDropsTiltsAndSettlesWhileTheJinglePlaysOnce) {
    const Timeline tl = launch();
    ae::Sprite* maker = splash()->makerLogo.get();
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(frameName(maker), "quorin_logo.png");
    EXPECT_EQ(maker->zOrder(), 0);
    auto& audio = ae::AudioEngine::instance();

    // Stopping one frame early and then on the frame itself pins the start to exactly that frame:
    // silence and the resting place before it, the music call in it.
    runToJustBefore(tl, 7.4);
    expectAt(maker, 240, 420, "waiting above the screen");
    EXPECT_EQ(audio.currentMusic(), "");
    runTo(tl, 7.4);
    EXPECT_EQ(audio.calls(), std::vector<std::string>{"music-play \"QLoaderBGMusic.mp3\" once"});

    // The drop bounces: halfway through its second it follows the bounce-out curve.
    runTo(tl, 7.9);
    // The expected height comes from the engine's own curve, so the check is that the drop follows
    // the bounce, not what shape the bounce has. A linear move would be at 320 here.
    const float eased = ae::Ease::curve(ae::Ease::Kind::BounceOut, 0.5f, 0);
    EXPECT_NEAR(maker->y(), 420 + (220 - 420) * eased, 1e-3);
    runTo(tl, 8.4);
    expectAt(maker, 240, 220, "landed");

    // The two slides down, the tilt and its return (-1: the angle is not checked).
    struct Moment {
        double t;
        float y, rotation;
    };
    // The sample at 9.55 s falls halfway through the tilt to 10 degrees, which follows the same
    // bounce curve as the drop.
    const float halfTilt = 10 * ae::Ease::curve(ae::Ease::Kind::BounceOut, 0.5f, 0);
    const Moment moments[] = {
        {9.2, 220, 0},   {9.3, 205, -1}, {9.4, 190, -1}, {9.55, 190, halfTilt}, {9.9, 190, 10}, {13.6, 190, 10},
        {13.7, 190, -1}, {13.8, 175, -1}, {13.9, 160, -1}, {14.3, 160, 0},
    };
    for (const Moment& m : moments) {
        runTo(tl, m.t);
        EXPECT_FLOAT_EQ(maker->x(), 240) << m.t;
        EXPECT_NEAR(maker->y(), m.y, 1e-3) << m.t;
        // The marker can be negative because no expected angle is; the moments that carry it lie
        // within the slides, such as 9.3 s, where the logo is halfway from 220 to 190.
        if (m.rotation >= 0) {
            EXPECT_NEAR(maker->rotation(), m.rotation, 1e-3) << m.t;
        }
    }
    // The logo is read through a plain pointer taken from the splash, so the last look at it comes
    // before the frame that replaces the scene.
    runToJustBefore(tl, 15.7);
    expectAt(maker, 240, 160, "where the second splash shows it again");
    EXPECT_FLOAT_EQ(maker->rotation(), 0);
    // The list holds effects and stops as well as music starts, so a size of one also shows that
    // nothing has cut the jingle short.
    EXPECT_EQ(audio.calls().size(), 1u) << "the jingle is started once and left to play";
}

TEST_F(Splash, MascotFliesInAnimatesOnceAndKeepsItsLastFrame) {
    const Timeline tl = launch();
    EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded("qor_1.plist"));
    EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded("qor_3.plist"));

    // The mascot does not exist until a callback creates it, so its pointer can be fetched only
    // after this moment, unlike those of the logos.
    runToJustBefore(tl, 7.9);
    EXPECT_EQ(splash()->mascot.get(), nullptr);
    runTo(tl, 7.9);
    ae::Sprite* mascot = splash()->mascot.get();
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(frameName(mascot), "qor20.png");
    expectAt(mascot, 240, 480, "above the screen");
    EXPECT_EQ(mascot->zOrder(), 0);
    // The mascot and the maker's logo share z-order 0, so their z-orders cannot tell which is in
    // front; the draw order can. The game's logo has z-order 1 and comes last.
    const auto order = splash()->childrenInDrawOrder();
    const auto at = [&order](const ae::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_GT(at(mascot), at(splash()->makerLogo.get())) << "drawn over the maker's logo";
    EXPECT_EQ(order.back(), splash()->gameLogo.get()) << "the game's logo stays on top";

    // The mascot's actions were started by a callback: one frame behind the scene's clock.
    const int link = 1;
    runTo(tl, 8.9, link);
    expectAt(mascot, 240, 480, "still waiting");
    // Halfway through the flight from 8.9 to 9.2 s the mascot is halfway between 480 and 160, so
    // this move is linear, without the bounce of the logo.
    runTo(tl, 9.05, link);
    expectAt(mascot, 240, 320, "halfway down");
    runTo(tl, 9.2, link);
    expectAt(mascot, 240, 160, "in place");
    EXPECT_EQ(frameName(mascot), "qor20.png");

    // Frame k of the animation shows from 0.05 k s into it.
    const auto expectFrame = [&](int k) {
        // For k = 53 this runs to 9.2 + 2.65 = 11.85 s, one frame later for the link, and expects
        // qor73.png.
        runTo(tl, 9.2 + 0.05 * k, link);
        EXPECT_EQ(frameName(mascot), qor(20 + k)) << "frame " << k;
    };
    // The samples ascend with the clock; the last one, at 14.15 s, still comes before the check at
    // 14.2 s.
    for (int k : {1, 2, 53, 99}) expectFrame(k);
    runTo(tl, 14.2, link);
    expectAt(mascot, 240, 160, "before its last move");
    runTo(tl, 14.4, link);
    // The last move takes 0.65 s from 14.2 s, so 0.2 s of it have passed: x is about 223.1 and y
    // about 144.6. At the same time the animation is 5.2 s old and shows its frame 104, which is
    // qor124.png.
    const float share = 0.2f / 0.65f;
    EXPECT_NEAR(mascot->x(), 240 + (185 - 240) * share, 1e-3) << "on its way while it still animates";
    EXPECT_NEAR(mascot->y(), 160 + (110 - 160) * share, 1e-3);
    EXPECT_EQ(frameName(mascot), qor(124));
    expectFrame(105);
    // Frame 106 is the last, due at 14.5 s, while the move goes on until 14.85 s; the animation
    // ends first and its picture has to stay.
    expectFrame(106);
    runTo(tl, 14.55, link);
    runTo(tl, 14.85, link);
    expectAt(mascot, 185, 110, "last place");
    runToJustBefore(tl, 15.7);
    EXPECT_EQ(frameName(mascot), "qor126.png") << "the animation does not restore its first frame";
    expectAt(mascot, 185, 110, "until the cut");
}

TEST_F(Splash, CutsToTheSecondSplashWhichFadesIntoTheStory) {
    const Timeline tl = launch();
    auto& frames = ae::SpriteFrameCache::instance();
    runToJustBefore(tl, 15.7);
    EXPECT_EQ(runningLayer(), "QLoader");
    EXPECT_TRUE(traced("scene-replace").empty());

    runTo(tl, 15.7);
    EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace OFLoader none"});
    EXPECT_EQ(runningLayer(), "OFLoader");
    EXPECT_FALSE(director().transitionRunning()) << "a cut, not a fade";
    for (const char* sheet : {"qor_1.plist", "qor_2.plist", "qor_3.plist"}) EXPECT_FALSE(frames.isSheetLoaded(sheet));
    for (int i : {20, 90, 126}) EXPECT_EQ(frames.spriteFrameByName(qor(i)), nullptr) << qor(i);
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "QLoaderBGMusic.mp3") << "the jingle plays on";

    // The second splash counts from its own entry. The cut has used up the current frame, so this
    // timeline starts one frame after it.
    const Timeline of = enteredNow();
    OFLoader* second = layer<OFLoader>();
    ASSERT_NE(second, nullptr);
    ae::Sprite* maker = second->makerLogo.get();
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(frameName(maker), "quorin_logo.png");
    expectAt(maker, 240, 160, "where the splash left it");
    EXPECT_EQ(maker->opacity(), 255);
    // The lookup gives -1 for a line that was not traced, so any frame number from 0 up proves
    // that the drop took place.
    EXPECT_GE(frameOf("frames-drop-unused"), 0) << "unused frames dropped on entry";

    runTo(of, 0.25);
    EXPECT_NEAR(maker->opacity(), 127, 1);
    runToJustBefore(of, 0.5);
    // The one line so far is the cut into this splash; the next one, to the story, may appear only
    // in the frame that completes the fade out.
    EXPECT_TRUE(traced("scene-replace").size() == 1);
    runTo(of, 0.5);
    EXPECT_EQ(maker->opacity(), 0);
    EXPECT_EQ(traced("scene-replace").back(), "scene-replace StoryBoard 0.5 0 0 0");
    EXPECT_EQ(runningLayer(), "StoryBoard") << "the story enters as the fade starts";
    ASSERT_TRUE(director().transitionRunning());
    EXPECT_EQ(director().transitionColor(), ae::colors::black);

    // The frame counter already names the next frame to run, so the fade began in the one before.
    // Its 0.5 s are 30 frames: the old scene is still there after 29 and leaves in the 30th.
    const long fadeStart = director().frame() - 1;
    runThrough(fadeStart + 29);
    EXPECT_TRUE(traced("scene-exit OFLoader").empty());
    runThrough(fadeStart + 30);
    EXPECT_EQ(frameOf("scene-exit OFLoader"), fadeStart + 30);
    EXPECT_FALSE(director().transitionRunning());
}
