#pragma once
// Something that plays: before each frame it looks at the game and says what it does in that
// frame, as script events.  The run applies and records them like a script's own lines.
#include "tools/common/PlayerOptions.h"

#include <vector>

namespace aerostat::headless {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The events of `frame`, decided from the game as the previous frame left it.
    virtual void decide(long frame, std::vector<tools::ScriptEvent>& out) = 0;
};

} // namespace aerostat::headless
