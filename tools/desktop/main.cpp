// aerostat: the game in a desktop window.
#include "engine/Engine.h"
#include "engine/desktop/Desktop.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/store/KeyValueStore.h"
#include "tools/common/GameLaunch.h"
#include "tools/common/PlayerOptions.h"
#include "tools/common/ScriptPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char* kUsage =
    "usage: aerostat [options]\n"
    "The game in a window: the mouse is the finger, arrow keys or WASD tilt the phone, Escape or\n"
    "Backspace is the back key.\n\n"
    "  --screenshot FRAME FILE  write a PNG of the picture at that frame, then exit\n"
    "  --size WxH               window size (default 960x640)\n";

bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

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
    std::string error;
    if (!parseOptions(argc, argv, {{"--screenshot", 2}, {"--size", 1}}, opts, error)) {
        std::fprintf(stderr, "aerostat: %s\n", error.c_str());
        return 2;
    }
    if (opts.help) {
        std::cout << kUsage << commonOptionsHelp();
        return 0;
    }
    if (opts.autopilot) {
        std::fprintf(stderr, "aerostat: --autopilot is the headless player's (aerostat-headless)\n");
        return 2;
    }

    ae::desktop::DesktopOptions desk;
    for (std::size_t i = 0; i < opts.rest.size(); ++i) {
        if (opts.rest[i] == "--screenshot") {
            try {
                desk.screenshotFrame = std::stol(opts.rest[i + 1]);
            } catch (...) {
                desk.screenshotFrame = -1;
            }
            if (desk.screenshotFrame < 0) {
                std::fprintf(stderr, "aerostat: --screenshot needs a frame number, not \"%s\"\n", opts.rest[i + 1].c_str());
                return 2;
            }
            desk.screenshotFile = opts.rest[i + 2];
            i += 2;
        } else if (opts.rest[i] == "--size") {
            if (!parseSize(opts.rest[i + 1], desk.width, desk.height)) {
                std::fprintf(stderr, "aerostat: --size needs WIDTHxHEIGHT, not \"%s\"\n", opts.rest[i + 1].c_str());
                return 2;
            }
            ++i;
        }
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

    if (!opts.assets.empty()) ae::FileUtils::setAssetRoot(opts.assets);
    if (opts.strict)
        ae::SpriteFrameCache::instance().setStrict(true, [](const std::string& name) {
            std::fprintf(stderr, "aerostat: sprite frame or image \"%s\" is not loaded\n", name.c_str());
            std::exit(3);
        });
    if (!opts.trace.empty()) ae::Trace::instance().openFile(opts.trace);
    // Without a seed from the command line or the script, every launch plays a new run; the seed
    // is told so that the run can be played again.
    std::uint64_t seed = 0;
    if (opts.seed)
        seed = *opts.seed;
    else if (script.seed)
        seed = *script.seed;
    else {
        seed = static_cast<std::uint64_t>(std::time(nullptr));
        std::fprintf(stderr, "aerostat: seed %llu (--seed %llu plays this run again)\n",
                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    }
    ae::Random::game().seed(seed);
    // The player's own store (AEROSTAT_STORE or the user's data folder) unless one is named.
    if (!opts.store.empty()) ae::KeyValueStore::shared().open(opts.store);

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

    // The recording: the seed, then the script's events and the window's as the frames get them.
    std::ofstream record;
    if (!opts.record.empty()) {
        record.open(opts.record);
        if (!record) {
            std::fprintf(stderr, "aerostat: cannot write %s\n", opts.record.c_str());
            return 2;
        }
        record << "# aerostat, recorded in the window\n" << seedLine(seed) << '\n';
        player.setOnApply([&record](const ScriptEvent& e) { record << scriptLine(e) << '\n'; });
        window.setInputListener([&record](long frame, const ae::desktop::WindowInput& in) {
            record << scriptLine(toScriptEvent(frame, in)) << '\n';
        });
    }

    launchGame(opts, desk.width, desk.height);
    const int status = window.run();

    if (opts.dumpStore) aerostat::tools::writeStoreDump(std::cout);
    // The scenes leave and the caches empty while the window can still let go of its pictures.
    ae::resetEngine();
    ae::KeyValueStore::shared().close();
    ae::Trace::instance().closeFile();
    return status;
}
