#pragma once
// Starting the game in the window, as the phone shell's first surface does.
#include "tools/common/PlayerOptions.h"

namespace aerostat::desktop {

void launch(const tools::PlayerOptions& options);
// A second surface: the GL-restore path.
void surfaceLost();

} // namespace aerostat::desktop
