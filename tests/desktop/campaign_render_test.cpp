// A whole campaign drawn: the headless player's autopilot plays from the launch through area 5's
// result and records its input (with two lost surfaces on the way); the record is played again
// here, in this process, drawing every tenth frame off-screen the way the window does.  No frame
// may crash, no GL call may fail, and the sanitizer build must stay silent.
#include "gl/GlTest.h"

#include "Classes/AreaScene.h"
#include "engine/desktop/MessageBoxView.h"
#include "engine/store/KeyValueStore.h"
#include "tools/common/GameLaunch.h"
#include "tools/common/ScriptPlayer.h"

#include <sys/wait.h>

namespace ae::test {
namespace {

constexpr int kDrawEvery = 10;
// An area takes the autopilot about 10000 frames, the intro and the menus about 2300.
constexpr long kCampaignFrames = 54000;
// The surface goes away twice: in area 1 and in area 4.
constexpr long kSurfaceLost[] = {6000, 40000};

class CampaignRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        FileUtils::setAssetRoot(AEROSTAT_DEFAULT_ASSETS);
    }
    void TearDown() override {
        canvas_.reset();
        resetEngine();
        delete Application::shared();
        KeyValueStore::shared().close();
        FileUtils::setAssetRoot("");
    }

    // The stock the campaign test of the headless player starts with: a life per hit is plenty.
    static aerostat::tools::PlayerOptions stocked() {
        aerostat::tools::PlayerOptions o;
        using T = aerostat::tools::StoreSetting::Type;
        o.sets = {{"DHBalloonLife", T::Int, "10"},
                  {"DHPowerShield", T::Int, "5"},
                  {"DHPowerMissile", T::Int, "5"},
                  {"DHPowerBlast", T::Int, "5"}};
        return o;
    }
    std::string stockArgs() const {
        std::string a;
        for (const auto& s : stocked().sets) a += " --set " + s.key + " int " + s.value;
        return a;
    }

    // Records the autopilot's campaign; returns the frame in which area 5 was won.
    long recordCampaign(const std::string& record) {
        std::string lost;
        for (long f : kSurfaceLost) lost += std::to_string(f) + " surface-lost\n";
        std::ofstream(dir_.file("lost.txt")) << lost;
        const std::string trace = dir_.file("trace.txt");
        const std::string cmd = std::string("'") + AEROSTAT_HEADLESS_PROGRAM + "' --quiet --autopilot --seed 7" +
                                stockArgs() + " --frames " + std::to_string(kCampaignFrames) + " --script '" +
                                dir_.file("lost.txt") + "' --record '" + record + "' --trace '" + trace +
                                "' --store '" + dir_.file("headless.sqlite") + "'";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(trace);
        bool inArea5 = false;
        for (std::string line; std::getline(in, line);) {
            if (line.ends_with(" scene-enter Area5Scene")) inArea5 = true;
            if (inArea5 && line.ends_with(" store-set DHResult string \"ac\"")) return std::stol(line);
        }
        return -1;
    }

    storetest::ScratchDir dir_;
    std::unique_ptr<GlCanvas> canvas_;
};

TEST_F(CampaignRenderTest, ARecordedCampaignIsDrawnFromTheLaunchThroughArea5sResult) {
    const std::string record = dir_.file("campaign.txt");
    const long won = recordCampaign(record);
    ASSERT_GT(won, 0) << "the autopilot did not win area 5";
    aerostat::tools::Script script;
    std::string error;
    ASSERT_TRUE(aerostat::tools::readScriptFile(record, script, error)) << error;
    ASSERT_TRUE(script.seed.has_value());

    canvas_ = std::make_unique<GlCanvas>(480, 320);
    ASSERT_NE(canvas_->surface, nullptr) << "no off-screen GL: " << canvas_->error;
    KeyValueStore::shared().open(dir_.file("store.sqlite"));
    Random::game().seed(*script.seed);
    aerostat::tools::ScriptPlayer player(std::move(script.events));
    int lostSurfaces = 0;
    // As the window does: a lost surface comes with a new GL context, then the restore steps.
    player.setSurfaceLost([&] {
        ASSERT_TRUE(canvas_->surface->rebuild());
        canvas_->renderer->contextLost();
        aerostat::tools::surfaceLost(480, 320);
        ++lostSurfaces;
    });
    aerostat::tools::launchGame(stocked(), 480, 320);

    // Played until area 5's result panel has dropped into place, a little while after the win.
    Director& d = Director::instance();
    auto area = [&d]() -> AreaScene* {
        Scene* s = d.runningScene();
        return s && !s->children().empty() ? dynamic_cast<AreaScene*>(s->children().front()) : nullptr;
    };
    auto resultAtRest = [&] {
        AreaScene* a = area();
        return a && a->content().area == 5 && a->resultPanel1 && a->resultPanel1->runningActionCount() == 0;
    };
    long drawn = 0;
    while (!resultAtRest() && d.frame() < won + 1800) {
        const long f = d.frame();
        player.apply(f);
        d.stepFrame();
        if (f % kDrawEvery != 0) continue;
        canvas_->paint([](gl::Renderer& r) {
            r.drawDirector();
            if (MessageBoxService::instance().showing())
                desktop::drawMessageBox(r, MessageBoxService::instance().current(), desktop::BoxButton::None);
        });
        ++drawn;
        ASSERT_EQ(canvas_->renderer->glErrors(), 0) << "GL failed at frame " << f;
    }
    ASSERT_TRUE(resultAtRest()) << "area 5's result panel never came";
    EXPECT_EQ(area()->gameStatus, "ac") << "the same run as the recording: a win";
    EXPECT_GE(drawn, won / kDrawEvery);
    EXPECT_EQ(lostSurfaces, 2);
    canvas_->paint([](gl::Renderer& r) { r.drawDirector(); });

    // The last picture is the game, not one flat colour.
    const Image& last = canvas_->picture;
    int differing = 0;
    for (std::size_t i = 4; i < last.rgba.size(); i += 4)
        if (!std::equal(last.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                        last.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3, last.rgba.begin()))
            ++differing;
    EXPECT_GT(differing, 480 * 320 / 4);
}

} // namespace
} // namespace ae::test
