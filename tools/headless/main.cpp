// aerostat-headless: the game without a window, for machines without a display, end-to-end tests
// and benchmarks.
#include "tools/common/PlayerOptions.h"
#include "tools/headless/HeadlessRun.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Ends in a blank line because main prints the shared options help straight after it, then
// kOwnOptions, as one text.
const char* kUsage =
    "usage: aerostat-headless [options]\n"
    "The game without a window, as fast as it runs.  Without --frames or --seconds a run lasts until\n"
    "the game ends; a script alone plays 10 s past its last line, anything else at most an hour of\n"
    "game time.  The seed is 0 unless --seed or the script's seed line names one.\n\n";

const char* kOwnOptions =
    "  --monkey              random taps, drags, tilts, back keys and trips to the background\n"
    "  --check               check the game's invariants after every frame (exit status 4)\n"
    "  --until-result        end the run once the first result panel has come to rest\n"
    "\nexit status: 0 done, 1 failed, 2 bad command line, 3 missing sprite frame (--strict),\n"
    "4 broken invariant (--check)\n";

} // namespace

// Standard output gets only the help text or what finish writes. Errors and progress go to
// standard error, so redirected output stays free of them.
int main(int argc, char** argv) {
    using namespace aerostat;
    headless::HeadlessOptions options;
    std::string error;
    if (!tools::parseOptions(argc, argv, {{"--monkey", 0}, {"--check", 0}, {"--until-result", 0}}, options.player,
                             error)) {
        std::fprintf(stderr, "aerostat-headless: %s\n", error.c_str());
        return headless::BadCommandLine;
    }
    // Tested before a run is built, so asking for help starts no game and exits with 0.
    if (options.player.help) {
        std::cout << kUsage << tools::commonOptionsHelp() << kOwnOptions;
        return 0;
    }
    // Each flag only sets a bool, so order and repeats make no difference: "--check --monkey
    // --check" sets the same two as "--monkey --check".
    for (const std::string& opt : options.player.rest) {
        if (opt == "--monkey") options.monkey = true;
        else if (opt == "--check") options.check = true;
        else if (opt == "--until-result") options.untilResult = true;
    }
    if (!options.player.quiet) options.progress = &std::cerr;

    // The options must be complete by here, since the run is built from them.
    headless::HeadlessRun run(options);
    if (!run.start(error)) {
        std::fprintf(stderr, "aerostat-headless: %s\n", error.c_str());
        // The run picks the exit status for a failed start; error holds only the text.
        return run.status();
    }
    run.runToEnd();
    const int status = run.finish(std::cout);
    // A run that started can still end badly, so its reason comes from failure(), not from error.
    if (status != headless::Ok) std::fprintf(stderr, "aerostat-headless: %s\n", run.failure().c_str());
    return status;
}
