/*
 * Drives one run of the game: start() prepares the services and launches, each step feeds in the
 * frame's input, lets the director run and checks the outcome, and finish() closes the files and
 * gives the exit status. Script events go in before those the players decide, and both take the
 * same path through the record, the purchase ledger and the input player. The first failure fixes
 * the status and ends the run through over_, which every later step looks at first.
 */
#include "tools/headless/HeadlessRun.h"

#include "Classes/AreaScene.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "tools/common/GameLaunch.h"
#include "tools/common/ScriptPlayer.h"
#include "tools/headless/Autopilot.h"
#include "tools/headless/GameView.h"
#include "tools/headless/Invariants.h"
#include "tools/headless/Monkey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace aerostat::headless {

using tools::ScriptEvent;

namespace {

// The surface the headless player pretends to have: the design size itself.
constexpr int kSurfaceWidth = 480;
constexpr int kSurfaceHeight = 320;
// Without a length: a script alone plays on this long after its last line, anything else an hour.
constexpr long kAfterScript = 600;
// 216000 frames, at 60 to the second.
constexpr long kDefaultLength = 60L * 60 * 60;
// Progress every ten seconds of game time.
constexpr long kProgressEvery = 600;

// The run that asset faults are reported to. The callbacks handed to the engine capture no run and
// look here instead, so one that fires after the run has gone finds null.
HeadlessRun* g_current = nullptr;

} // namespace

HeadlessRun::HeadlessRun(HeadlessOptions options)
    : options_(std::move(options)), store_("aerostat-headless", tools::RunStore::Default::Temporary) {}

HeadlessRun::~HeadlessRun() {
    // Cleared before the teardown below, so an asset fault raised while the engine is reset
    // reaches no half-destroyed run.
    if (g_current == this) g_current = nullptr;
    if (!started_) return;
    ae::Trace::instance().closeFile();
    // The scenes leave and the caches empty, then the application object goes (one per run here);
    // the store closes after.
    ae::resetEngine();
    delete ae::Application::shared();
}

long HeadlessRun::frame() const { return ae::Director::instance().frame(); }

void HeadlessRun::fail(int status, const std::string& why) {
    // Only the first failure counts: after a BadAsset, a later InvariantBroken changes neither the
    // status nor the text.
    if (status_ != Ok) return;
    status_ = status;
    failure_ = why;
    over_ = true;
}

bool HeadlessRun::start(std::string& error) {
    // Early returns below leave Failed standing, except for an unreadable script, which turns it
    // into BadCommandLine.
    status_ = Failed; // until the launch
    startedAt_ = std::chrono::steady_clock::now();
    const tools::PlayerOptions& o = options_.player;
    tools::Script script;
    if (!o.script.empty() && !tools::readScriptFile(o.script, script, error)) {
        status_ = BadCommandLine;
        return false;
    }
    script_ = std::move(script.events);
    // A run is a function of its seed: 0 unless the command line or the script names one.
    if (o.seed) seed_ = *o.seed;
    else if (script.seed) seed_ = *script.seed;
    // As with the seed, the command line wins over the script.
    const std::optional<int> area = o.area ? o.area : script.area;

    limit_ = o.frameLimit();
    // Noted before a default fills limit_, because afterwards a given length and a default one
    // look the same.
    campaignEnds_ = !limit_;
    if (!limit_) {
        const bool scriptOnly = !o.script.empty() && !o.autopilot && !options_.monkey;
        // With the last script line at frame 900 this gives 900 + 1 + 600 = 1501 frames; an empty
        // script gives 600.
        limit_ = scriptOnly ? (script_.empty() ? 0 : script_.back().frame + 1) + kAfterScript : kDefaultLength;
    }

    if (!o.assets.empty()) {
        if (!std::filesystem::is_directory(o.assets)) {
            error = "no asset folder at " + o.assets;
            return false;
        }
        ae::FileUtils::setAssetRoot(o.assets);
    }
    if (!o.record.empty() && !record_.open(o.record)) {
        error = "cannot write the record " + o.record;
        return false;
    }
    // From here on the destructor tears the engine down, even when the store or the trace fails to
    // open below.
    started_ = true;
    g_current = this;
    if (!store_.open(o, script, error)) return false;
    if (!store_.note().empty()) std::cerr << "aerostat-headless: " << store_.note() << '\n';
    if (!o.trace.empty()) {
        ae::Trace::instance().openFile(o.trace);
        // A trace that could not be opened shows only as tracing not being enabled.
        if (!ae::Trace::instance().enabled()) {
            error = "cannot write the trace " + o.trace;
            return false;
        }
    }
    if (o.strict) {
        auto badAsset = [](const std::string& line) {
            if (g_current) g_current->fail(BadAsset, line);
        };
        ae::SpriteFrameCache::instance().setStrict(
            true, [badAsset](const std::string& name) { badAsset("sprite frame or image \"" + name + "\" is not loaded"); },
            badAsset);
        strictAssets_ = std::make_unique<StrictAssets>(badAsset);
    }
    // Seeded before the launch, so whatever the launch draws already depends on the seed.
    ae::Random::game().seed(seed_);

    if (o.autopilot) players_.push_back(std::make_unique<Autopilot>(seed_));
    if (options_.monkey) players_.push_back(std::make_unique<Monkey>(seed_));

    input_.setSurfaceLost([] { tools::surfaceLost(kSurfaceWidth, kSurfaceHeight); });
    // Rewriting one line in place suits only a real terminal on stderr; another stream, or stderr
    // sent to a file, gets plain lines.
    progressOnTerminal_ = options_.progress && options_.progress == &std::cerr && ::isatty(STDERR_FILENO);
    record_.start("aerostat-headless", seed_, area, store_.atLaunch());
    // Must come before the launch: fail() ignores everything unless the status is Ok, so a bad
    // asset met while launching would otherwise be lost.
    status_ = Ok;
    tools::launchGame(area, kSurfaceWidth, kSurfaceHeight);
    // Opened after the launch, so what the launch itself changes in the store belongs to the
    // starting point and is not taken for a purchase.
    ledger_.open();
    return true;
}

void HeadlessRun::apply(const ScriptEvent& e) {
    if (record_.isOpen()) {
        ScriptEvent got = e;
        // The record holds the frame in which the event is really applied: a script line for frame
        // 3 that is reached in frame 5 is written as 5.
        got.frame = frame();
        record_.event(got);
    }
    auto& boxes = ae::MessageBoxService::instance();
    // The ledger has to read the question before the event is applied, because the answer may take
    // the box off the screen.
    if (e.kind == ScriptEvent::Kind::Confirm && boxes.showing()) ledger_.confirming(boxes.current());
    input_.applyEvent(e);
}

bool HeadlessRun::resultAtRest() const {
    AreaScene* area = runningArea();
    if (!area || !area->resultMenu || !area->resultPanel1 || !area->resultPanel2) return false;
    // A panel that still has actions is moving; the result counts as at rest only when both are
    // still and a button can be tapped.
    if (area->resultPanel1->runningActionCount() > 0 || area->resultPanel2->runningActionCount() > 0) return false;
    for (ae::MenuItem* item : area->resultMenu->items())
        if (takesTap(area->resultMenu, item)) return true;
    return false;
}

bool HeadlessRun::step() {
    if (!beginStep()) return false;
    ae::Director::instance().stepFrame();
    return endStep();
}

bool HeadlessRun::beginStep() {
    auto& director = ae::Director::instance();
    if (over_ || !started_ || director.hasEnded() || framesRun_ >= *limit_) {
        over_ = true;
        return false;
    }
    const long f = frame();
    // Kept for endStep(), since the director's own count has moved on by then. Script events are
    // taken in list order, up to and including this frame, so one with a later frame holds back
    // those behind it.
    stepFrame_ = f;
    while (nextScript_ < script_.size() && script_[nextScript_].frame <= f) apply(script_[nextScript_++]);
    // Each player's events are applied before the next player decides, so the monkey sees what the
    // autopilot has just done.
    for (auto& p : players_) {
        decided_.clear();
        p->decide(f, decided_);
        for (const ScriptEvent& e : decided_) apply(e);
    }
    return true;
}

bool HeadlessRun::endStep() {
    auto& director = ae::Director::instance();
    const long f = stepFrame_;
    ++framesRun_;

    if (options_.check && status_ == Ok) {
        std::string why = checkInvariants();
        // The ledger is asked even when an invariant has broken, as it compares each frame with
        // the one before; its message is used only if there is no other.
        if (std::string unpaid = ledger_.afterFrame(); why.empty()) why = unpaid;
        if (!why.empty()) fail(InvariantBroken, "frame " + std::to_string(f) + ": " + why);
    }
    if (summary_.afterFrame(f) && options_.summary) {
        // Wipes the progress line, so that the summary line does not land on top of its remains.
        if (progressOnTerminal_) *options_.progress << "\r\x1b[K" << std::flush;
        *options_.summary << summary_.lastLine() << std::endl;
    }
    if (options_.untilResult && resultAtRest()) over_ = true;
    // Waits for the panel to settle after the last win, so the run does not stop in the middle of
    // its animation.
    if (campaignEnds_ && summary_.lastAreaWon() && resultAtRest()) over_ = true;
    if (director.hasEnded() || framesRun_ >= *limit_) over_ = true;
    if (options_.progress && (framesRun_ % kProgressEvery == 0 || over_)) showProgress(over_);
    return !over_;
}

void HeadlessRun::runToEnd() {
    while (step()) {
    }
}

std::string HeadlessRun::progressLine() const {
    std::ostringstream s;
    s << "frame " << frame() << "  " << (sceneName().empty() ? "-" : sceneName());
    // The area can be found before it runs; its numbers are shown only once it does.
    if (AreaScene* area = runningArea(); area && area->isRunning()) {
        s << "  score " << area->score << "  lives " << area->lives << "  spawns " << area->waveCount;
        if (area->gameStatus == "ac") s << "  won";
        if (area->gameStatus == "go") s << "  lost";
    }
    return s.str();
}

void HeadlessRun::showProgress(bool last) {
    std::ostream& out = *options_.progress;
    if (progressOnTerminal_) out << '\r' << progressLine() << "\x1b[K" << (last ? "\n" : "") << std::flush;
    else out << progressLine() << '\n';
}

int HeadlessRun::finish(std::ostream& out) {
    // A second call changes nothing and returns the same status; a run that never started returns
    // the reason start() left.
    if (finished_ || !started_) return status_;
    finished_ = true;
    // Has to precede closeFile(), or its line would miss the trace.
    ae::traceLiveObjects();
    const tools::PlayerOptions& o = options_.player;
    // A failed close turns an Ok run into Failed but leaves an earlier failure's status as it was.
    if (!ae::Trace::instance().closeFile()) fail(Failed, "cannot write the whole trace " + o.trace);
    if (!record_.close()) fail(Failed, "cannot write the whole record " + o.record);
    if (options_.summary) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - startedAt_;
        *options_.summary << summary_.closingLine(framesRun_, took.count()) << std::endl;
    }
    if (o.dumpStore) tools::writeStoreDump(out);
    return status_;
}

} // namespace aerostat::headless
