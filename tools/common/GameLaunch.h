#pragma once
// Starting the game as the phone's first surface does, with what the command line asks first and
// after: the --set keys before the launch, and for --area the loading screen of that area after
// it.  Shared by the headless player and the desktop program.
#include "tools/common/PlayerOptions.h"

#include <iosfwd>

namespace aerostat::tools {

// Writes every --set key to the store (the store the program opened).
void writeSettings(const PlayerOptions& options);
// The launch: the --set keys, the first surface of `width` x `height` pixels (the application
// object, the launch handler, the first scene), then --area's keys and its loading screen in place
// of the intro.  The loading screen takes over in frame 0.
void launchGame(const PlayerOptions& options, int width, int height);
// A second surface after the GL context was lost: the engine's GL-restore path.
void surfaceLost(int width, int height);
// Every store key with its type and value, one a line, sorted by key (--dump-store).
void writeStoreDump(std::ostream& out);

} // namespace aerostat::tools
