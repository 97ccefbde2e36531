// aerostat-headless: the game without a window, for machines without a display, end-to-end tests
// and benchmarks.
#include "tools/common/PlayerOptions.h"
#include "tools/headless/HeadlessRun.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Printed directly ahead of the option list, hence the blank line at its end; kStatuses follows
// the list and so opens with a newline.
const char* kUsage =
    "usage: aerostat-headless [options]\n"
    "The game without a window, as fast as it runs.  Without --script, --autopilot or --monkey the\n"
    "autopilot plays.  Without --frames or --seconds a run lasts until the game ends or the last\n"
    "area is won; a script alone plays 10 s past its last line, anything else at most an hour of game\n"
    "time.  Each area played prints a line, and the run a closing one.  The seed is 0 unless --seed\n"
    "or the script's seed line names one.\n\n";

// The numbers are typed out by hand, so a change to the status codes must be repeated in this
// text.
const char* kStatuses =
    "\nexit status: 0 done, 1 failed, 2 bad command line, 3 missing sprite frame or a file that does\n"
    "not load (--strict), 4 broken invariant (--check)\n";

} // namespace

int main(int argc, char** argv) {
    using namespace aerostat;
    headless::HeadlessOptions options;
    // parseOptions gets only the table, so its entries write straight into options, which
    // therefore has to outlive the table and stay in place until parsing is done.
    tools::OptionTable table = tools::sharedOptions(options.player);
    // Here --strict also checks the pictures, fonts and sounds the run names.
    for (tools::OptionEntry& o : table)
        if (o.name == "--strict")
            o.help = "a missing sprite frame or a file that does not load ends the run with an error";
    table.push_back(tools::flagOption("--autopilot", "play like a person", options.player.autopilot));
    table.push_back(tools::flagOption("--monkey", "random taps, drags, tilts, back keys and trips to the background",
                                      options.monkey));
    table.push_back(tools::flagOption("--check", "check the game's invariants after every frame (exit status 4)",
                                      options.check));
    table.push_back(tools::flagOption("--until-result", "end the run once the first result panel has come to rest",
                                      options.untilResult));
    std::string error;
    if (!tools::parseOptions(argc, argv, table, error)) {
        std::fprintf(stderr, "aerostat-headless: %s\n", error.c_str());
        return headless::BadCommandLine;
    }
    // Tested only after a successful parse: a command line that parseOptions rejects gives the
    // error and BadCommandLine, even with help asked for.
    if (options.player.help) {
        std::cout << kUsage << tools::optionsHelp(table) << kStatuses;
        return 0;
    }
    // Nothing to play from: the autopilot shows the game.
    if (options.player.script.empty() && !options.monkey) options.player.autopilot = true;
    // Progress goes to stderr, which keeps it out of a redirected stdout. Quiet leaves both
    // pointers as HeadlessOptions set them, but finish() is still handed stdout.
    if (!options.player.quiet) {
        options.progress = &std::cerr;
        options.summary = &std::cout;
    }

    // Built only now, once the autopilot default and the streams are settled in options.
    headless::HeadlessRun run(options);
    // A failed start reports through error, while a run that got going reports through failure();
    // either way the exit status comes from the run.
    if (!run.start(error)) {
        std::fprintf(stderr, "aerostat-headless: %s\n", error.c_str());
        return run.status();
    }
    run.runToEnd();
    const int status = run.finish(std::cout);
    if (status != headless::Ok) std::fprintf(stderr, "aerostat-headless: %s\n", run.failure().c_str());
    return status;
}
