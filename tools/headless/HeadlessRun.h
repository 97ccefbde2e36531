#pragma once
// One run of the game without a window: the store, trace and assets the options name, the launch,
// then frame after frame with the input of a script, the autopilot or the monkey, recorded as it
// is applied.  Without a length the run ends once the campaign's last area has been won.  The
// program and the benchmarks both drive it.
#include "tools/common/PlayerOptions.h"
#include "tools/common/RunRecord.h"
#include "tools/common/RunStore.h"
#include "tools/common/ScriptPlayer.h"
#include "tools/headless/InputSource.h"
#include "tools/headless/PurchaseLedger.h"
#include "tools/headless/RunSummary.h"
#include "tools/headless/StrictAssets.h"

#include <chrono>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace aerostat::headless {

struct HeadlessOptions {
    tools::PlayerOptions player;
    // Random input of its own (the seed is the run's --seed).
    bool monkey = false;
    // Check the invariants after every frame (the purchases' ledger among them); a broken one ends
    // the run with an error.
    bool check = false;
    // End the run once the first result panel has come to rest.
    bool untilResult = false;
    // Where the progress line goes (null: nowhere).
    std::ostream* progress = nullptr;
    // Where each area's line and the closing line go (null: nowhere).
    std::ostream* summary = nullptr;
};

// Exit statuses of the program (BadAsset: under --strict, a missing sprite frame or a file that
// does not load).
enum Status : int { Ok = 0, Failed = 1, BadCommandLine = 2, BadAsset = 3, InvariantBroken = 4 };

class HeadlessRun {
public:
    explicit HeadlessRun(HeadlessOptions options);
    // Tears the engine down and removes a temporary store.
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Reads the script, opens the assets, the record, the store and the trace, seeds the game and
    // launches it.  False with `error` when something cannot be used; status() then says whether
    // the command line was at fault (a script that cannot be read) or the machine.
    bool start(std::string& error);
    // Runs one frame with its input.  False once the run is over (length reached, director ended,
    // a result reached with untilResult, or a failure).
    bool step();
    // The same step in its two halves, for a benchmark that looks at the engine's frame alone:
    // beginStep gives the frame its input (false once the run is over), then the caller runs
    // the director's frame, then endStep checks what followed and says whether the run goes on.
    bool beginStep();
    bool endStep();
    // Runs every frame that is left.
    void runToEnd();
    // The last trace line (live objects), the closing line and, with --dump-store, the store on
    // `out`; a trace or record that did not reach its file whole is a failure.  Returns the exit
    // status.
    int finish(std::ostream& out);

    // The frame the next step runs.
    long frame() const;
    long framesRun() const { return framesRun_; }
    std::uint64_t seed() const { return seed_; }
    // What ended the run with an error ("" when nothing did).
    const std::string& failure() const { return failure_; }
    int status() const { return status_; }
    // Progress line text: scene, and in an area its score, lives, spawn count and result.
    std::string progressLine() const;

private:
    void apply(const tools::ScriptEvent& e);
    bool resultAtRest() const;
    void fail(int status, const std::string& why);
    void showProgress(bool last);

    HeadlessOptions options_;
    std::uint64_t seed_ = 0;
    std::optional<long> limit_;
    std::vector<tools::ScriptEvent> script_;
    std::size_t nextScript_ = 0;
    tools::ScriptPlayer input_;
    std::vector<std::unique_ptr<InputSource>> players_;
    tools::RunStore store_;
    tools::RunRecord record_;
    RunSummary summary_;
    PurchaseLedger ledger_;
    std::unique_ptr<StrictAssets> strictAssets_;
    std::chrono::steady_clock::time_point startedAt_;
    bool campaignEnds_ = false;
    long framesRun_ = 0;
    bool started_ = false;
    bool over_ = false;
    bool finished_ = false;
    int status_ = Ok;
    std::string failure_;
    bool progressOnTerminal_ = false;
    long stepFrame_ = 0;
    std::vector<tools::ScriptEvent> decided_;
};

} // namespace aerostat::headless
