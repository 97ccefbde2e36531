// aerostat: the game in a desktop window.
#include "engine/Engine.h"
#include "engine/desktop/Desktop.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/store/KeyValueStore.h"
#include "tools/common/GameLaunch.h"
#include "tools/common/PlayerOptions.h"
#include "tools/common/RunRecord.h"
#include "tools/common/RunStore.h"
#include "tools/common/ScriptPlayer.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>

namespace {

const char* kUsage =
    "usage: aerostat [options]\n"
    "The game in a window: the mouse is the finger, arrow keys or WASD tilt the phone, Escape or\n"
    "Backspace is the back key.\n\n";

bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](const char* from, const char* to, int& out) {
        auto [p, ec] = std::from_chars(from, to, out);
        return ec == std::errc() && p == to && from != to;
    };
    const char* text = s.c_str();
    return whole(text, text + x, w) && whole(text + x + 1, text + s.size(), h) && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

// Puts window input into the form scriptLine can write. The coordinates are copied for every kind,
// as scriptLine leaves them out where the event has none.
aerostat::tools::ScriptEvent toScriptEvent(long frame, const ae::desktop::WindowInput& in) {
    using W = ae::desktop::WindowInput::Kind;
    using K = aerostat::tools::ScriptEvent::Kind;
    aerostat::tools::ScriptEvent e;
    e.frame = frame;
    e.x = in.x;
    e.y = in.y;
    switch (in.kind) {
    case W::TouchDown: e.kind = K::TouchDown; break;
    case W::TouchMove: e.kind = K::TouchMove; break;
    case W::TouchUp: e.kind = K::TouchUp; break;
    case W::Tilt: e.kind = K::Tilt; break;
    case W::Back: e.kind = K::Back; break;
    case W::Background: e.kind = K::Background; break;
    case W::Foreground: e.kind = K::Foreground; break;
    case W::Confirm: e.kind = K::Confirm; break;
    case W::Decline: e.kind = K::Decline; break;
    }
    return e;
}

} // namespace

int main(int argc, char** argv) {
    using namespace aerostat::tools;
    PlayerOptions opts;
    ae::desktop::DesktopOptions desk;
    OptionTable table = sharedOptions(opts);
    table.push_back({"--screenshot", "FRAME FILE", "write a PNG of the picture at that frame, then exit",
                     [&desk](const std::vector<std::string>& v, std::string& error) {
                         if (!readFrameNumber("--screenshot", v[0], desk.screenshotFrame, error)) return false;
                         desk.screenshotFile = v[1];
                         return true;
                     }});
    table.push_back({"--size", "WxH", "window size (default 960x640)",
                     [&desk](const std::vector<std::string>& v, std::string& error) {
                         if (parseSize(v[0], desk.width, desk.height)) return true;
                         error = "--size needs WIDTHxHEIGHT, not \"" + v[0] + "\"";
                         return false;
                     }});
    table.push_back({"--autopilot", "", "", [](const std::vector<std::string>&, std::string& error) {
                         error = "--autopilot is the headless player's (aerostat-headless)";
                         return false;
                     }});
    std::string error;
    if (!parseOptions(argc, argv, table, error)) {
        std::fprintf(stderr, "aerostat: %s\n", error.c_str());
        return 2;
    }
    if (opts.help) {
        std::cout << kUsage << optionsHelp(table);
        return 0;
    }
    if (auto limit = opts.frameLimit()) desk.frameLimit = *limit;
    if (desk.screenshotFrame < 0 && !ae::desktop::displayAvailable()) {
        std::fprintf(stderr, "aerostat: %s\n", ae::desktop::kNoDisplay);
        return 1;
    }

    Script script;
    if (!opts.script.empty()) {
        if (!readScriptFile(opts.script, script, error)) {
            std::fprintf(stderr, "aerostat: %s\n", error.c_str());
            return 2;
        }
        // The script holds the tilt; the keyboard still steers when a key is pressed.
        desk.restTilt = false;
    }
    const std::optional<int> area = opts.area ? opts.area : script.area;

    if (!opts.assets.empty()) ae::FileUtils::setAssetRoot(opts.assets);
    if (opts.strict)
        ae::SpriteFrameCache::instance().setStrict(true, [](const std::string& name) {
            std::fprintf(stderr, "aerostat: sprite frame or image \"%s\" is not loaded\n", name.c_str());
            std::exit(3);
        });
    RunRecord record;
    if (!opts.record.empty() && !record.open(opts.record)) {
        std::fprintf(stderr, "aerostat: cannot write the record %s\n", opts.record.c_str());
        return 1;
    }
    // The player's own store (AEROSTAT_STORE or the user's data folder) unless one is named or the
    // script brings its own.
    RunStore store("aerostat", RunStore::Default::PlayersOwn);
    if (!store.open(opts, script, error)) {
        std::fprintf(stderr, "aerostat: %s\n", error.c_str());
        return 1;
    }
    if (!store.note().empty()) std::fprintf(stderr, "aerostat: %s\n", store.note().c_str());
    if (!opts.trace.empty()) {
        ae::Trace::instance().openFile(opts.trace);
        if (!ae::Trace::instance().enabled()) {
            std::fprintf(stderr, "aerostat: cannot write the trace %s\n", opts.trace.c_str());
            return 1;
        }
    }
    // Without a seed from the command line or the script, every launch plays a new run; the seed
    // is told, and how to keep the run to play it again.
    std::uint64_t seed = 0;
    if (opts.seed)
        seed = *opts.seed;
    else if (script.seed)
        seed = *script.seed;
    else {
        seed = static_cast<std::uint64_t>(std::time(nullptr));
        std::fprintf(stderr, "aerostat: seed %llu%s\n", static_cast<unsigned long long>(seed),
                     record.isOpen() ? "" : " (--record FILE keeps a run, to play it again with --script FILE)");
    }
    ae::Random::game().seed(seed);

    ae::desktop::Desktop window;
    if (!window.open(desk, &error)) {
        std::fprintf(stderr, "aerostat: %s\n", error.c_str());
        return 1;
    }
    ScriptPlayer player(std::move(script.events));
    // A lost surface comes with a new GL context, as on the phone.
    player.setSurfaceLost([&desk, &window] {
        window.rebuildContext();
        surfaceLost(desk.width, desk.height);
    });
    window.setBeforeFrame([&player](long frame) { player.apply(frame); });

    // The recording: the start, then the script's events and the window's as the frames get them.
    if (record.isOpen()) {
        record.start("aerostat", seed, area, store.atLaunch());
        player.setOnApply([&record](const ScriptEvent& e) { record.event(e); });
        window.setInputListener(
            [&record](long frame, const ae::desktop::WindowInput& in) { record.event(toScriptEvent(frame, in)); });
    }

    launchGame(area, desk.width, desk.height);
    int status = window.run();

    // The trace ends as the headless player's does, so that the two programs' traces of one run
    // are the same.
    ae::traceLiveObjects();
    const bool traceWhole = ae::Trace::instance().closeFile();
    if (opts.dumpStore) aerostat::tools::writeStoreDump(std::cout);
    // The scenes leave and the caches empty while the window can still let go of its pictures.
    ae::resetEngine();
    for (const auto& [whole, what, path] :
         {std::tuple{traceWhole, "trace", opts.trace}, std::tuple{record.close(), "record", opts.record}}) {
        if (whole) continue;
        std::fprintf(stderr, "aerostat: cannot write the whole %s %s\n", what, path.c_str());
        if (status == 0) status = 1;
    }
    return status;
}
