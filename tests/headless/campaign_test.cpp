// The whole campaign through the headless player: from the launch through the intro, the main menu
// and the area selection, the autopilot plays one area after the other, each result panel's next
// button leading into the following area, and the last one's back to the area selection.
#include "HeadlessProgram.h"

#include <regex>
#include <string>
#include <vector>

namespace headless::test {
namespace {

// A life per hit is plenty for ten; the power-ups go at the bosses.
constexpr const char* kStock = " --set DHBalloonLife int 10 --set DHPowerShield int 5 --set DHPowerMissile int 5"
                               " --set DHPowerBlast int 5";
constexpr int kLastArea = 5;
// An area takes the autopilot about 10000 frames; the intro and menus about 2300.
constexpr long kFramesPerArea = 12000;
constexpr long kFramesToSelection = 3000;

// Walks a trace forwards: each event must come after the one found before it.
class TraceCursor {
public:
    explicit TraceCursor(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Moves to the first line after the cursor that ends with " <event>"; false if there is none.
    bool next(const std::string& event) {
        for (std::size_t i = at_ + 1; i < lines_.size(); ++i)
            if (endsWith(lines_[i], event)) {
                at_ = i;
                return true;
            }
        return false;
    }
    // Whether a line strictly between the cursor and the first later `until` ends with `event`.
    bool before(const std::string& event, const std::string& until) const {
        for (std::size_t i = at_ + 1; i < lines_.size() && !endsWith(lines_[i], until); ++i)
            if (endsWith(lines_[i], event)) return true;
        return false;
    }
    std::string line() const { return at_ < lines_.size() ? lines_[at_] : "(start)"; }

private:
    static bool endsWith(const std::string& l, const std::string& event) {
        return l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0 &&
               l[l.size() - event.size() - 1] == ' ';
    }
    std::vector<std::string> lines_;
    std::size_t at_ = static_cast<std::size_t>(-1);
};

std::string areaScene(int area) { return "scene-enter Area" + std::to_string(area) + "Scene"; }

// From the entry of area 1, each area won and left by its next button: the win, the next area's
// unlock, the next area chosen and its loading screen, and then the next area itself; after the
// last one the selection.
void expectAreasWonInOrder(TraceCursor& t) {
    ASSERT_TRUE(t.next(areaScene(1))) << "area 1 was not entered";
    for (int area = 1; area <= kLastArea; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        EXPECT_FALSE(t.before("store-set DHResult string \"go\"", "store-set DHResult string \"ac\""))
            << "lost before the win";
        ASSERT_TRUE(t.next("store-set DHResult string \"ac\"")) << "not won; last event found: " << t.line();
        if (area < kLastArea) {
            const std::string nextArea = std::to_string(area + 1);
            ASSERT_TRUE(t.next("store-set DHArea" + nextArea + "Unlock bool true")) << "no unlock after " << t.line();
            ASSERT_TRUE(t.next("store-set DHAreaPlayed int " + nextArea)) << "next not taken after " << t.line();
            ASSERT_TRUE(t.next("scene-enter LoadingScene"));
            EXPECT_FALSE(t.before("scene-enter SelectionScene", areaScene(area + 1)));
            ASSERT_TRUE(t.next(areaScene(area + 1))) << "area " << nextArea << " was not entered";
        } else {
            EXPECT_FALSE(t.before("store-set DHArea6Unlock bool true", "scene-enter SelectionScene"));
            ASSERT_TRUE(t.next("scene-enter LoadingScene")) << "next not taken after " << t.line();
            ASSERT_TRUE(t.next("scene-enter SelectionScene")) << "not back at the selection after the last area";
        }
    }
}

TEST_F(HeadlessProgramTest, TheAutopilotPlaysTheWholeCampaignFromTheLaunch) {
    // The stock goes in before the launch; the fresh store brings the intro and the tutorial pages.
    const long frames = kFramesToSelection + kFramesPerArea * kLastArea + 600;
    const Result r = run(std::string("--quiet --autopilot --check --strict --seed 7") + kStock +
                         " --frames " + std::to_string(frames) + " --trace " + arg("campaign.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    TraceCursor t(traceLines("campaign.txt"));
    for (const char* scene : {"StoryBoard", "MainMenu", "SelectionScene"})
        ASSERT_TRUE(t.next(std::string("scene-enter ") + scene)) << scene;
    ASSERT_TRUE(t.next("store-set DHAreaPlayed int 1"));
    ASSERT_TRUE(t.next("scene-enter LoadingScene"));
    expectAreasWonInOrder(t);
}

TEST_F(HeadlessProgramTest, WithoutOptionsTheAutopilotPlaysTheCampaignAndSaysHowEachAreaEnded) {
    // What ./play runs on a machine without a display: a fresh store, no stock, seed 0.
    const Result r = run("");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 6u) << r.out;
    const char* names[] = {"City Outpost", "Desert Dunes", "Ocean Discord", "Fortress Assault", "Jungle Barrage"};
    const std::regex areaLine(R"(area (\d), ([A-Za-z ]+): won, score (\d+), (\d+) coins, (\d+) frames \((\d+):(\d\d) of game time\))");
    long score = 0, coins = 0;
    // m:ss of game time, from whole frames.
    auto gameTime = [](const std::smatch& m, int at) { return std::stol(m[at]) * 60 + std::stol(m[at + 1]); };
    for (int area = 1; area <= kLastArea; ++area) {
        std::smatch m;
        const std::string& line = out[static_cast<std::size_t>(area - 1)];
        ASSERT_TRUE(std::regex_match(line, m, areaLine)) << line;
        EXPECT_EQ(std::stoi(m[1]), area) << line;
        EXPECT_EQ(m[2], names[area - 1]) << line;
        EXPECT_GT(std::stol(m[3]), 0) << line;
        EXPECT_EQ(gameTime(m, 6), std::stol(m[5]) / 60) << line;
        score += std::stol(m[3]);
        coins += std::stol(m[4]);
    }
    std::smatch m;
    const std::regex total(R"(total: 5 areas won, 0 lost, score (\d+), (\d+) coins, (\d+) frames \((\d+):(\d\d) of game time\) in (\d+\.\d) s, (\d+)x real time)");
    ASSERT_TRUE(std::regex_match(out[5], m, total)) << out[5];
    EXPECT_EQ(std::stol(m[1]), score);
    EXPECT_EQ(std::stol(m[2]), coins);
    EXPECT_EQ(gameTime(m, 4), std::stol(m[3]) / 60);
    // It ends by itself on the last area's result panel, long before its hour.
    const auto err = lines(r.err);
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err.back().find("Area5Scene"), std::string::npos) << err.back();
    EXPECT_EQ(err.back().substr(err.back().size() - 5), "  won") << err.back();
    EXPECT_LT(std::stol(m[3]), kFramesToSelection + kFramesPerArea * kLastArea);
}

} // namespace
} // namespace headless::test
