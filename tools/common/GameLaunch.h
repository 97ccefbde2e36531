#pragma once
// Starting the game as the phone's first surface does, with what the command line asks after it:
// for --area the loading screen of that area.  Shared by the headless player and the desktop
// program.
#include "tools/common/PlayerOptions.h"

#include <iosfwd>
#include <optional>

namespace aerostat::tools {

// The launch: the first surface of `width` x `height` pixels (the application object, the launch
// handler, the first scene), then the area's keys and its loading screen in place of the intro.
// The loading screen takes over in frame 0.
void launchGame(std::optional<int> area, int width, int height);
// The same after writing the options' --set keys to the store the program opened.
void launchGame(const PlayerOptions& options, int width, int height);
// A second surface after the GL context was lost: the engine's GL-restore path.
void surfaceLost(int width, int height);
// Every store key with its type and value, one a line, sorted by key (--dump-store).
void writeStoreDump(std::ostream& out);

} // namespace aerostat::tools
