#pragma once
// What a run played, in plain words: a line for each area as its result panel comes up (its name,
// won or lost, score, coins, frames and game time), and a closing line with the totals and how much
// faster than real time the run went.
#include "engine/base/Ref.h"

#include <string>

namespace ae {
class Node;
}

namespace aerostat::headless {

class RunSummary {
public:
    // Looks at the game once frame `frame` has run; true when an area's result came up in it (its
    // line is then lastLine()).
    bool afterFrame(long frame);
    const std::string& lastLine() const { return line_; }
    // Whether the area that leads back to the selection (the campaign's last) has been won.
    bool lastAreaWon() const { return lastAreaWon_; }
    // The totals of `frames` frames that took `realSeconds`.
    std::string closingLine(long frames, double realSeconds) const;

private:
    ae::WeakRef<ae::Node> area_;
    long enteredAt_ = 0;
    bool reported_ = false;
    int won_ = 0, lost_ = 0;
    long score_ = 0, coins_ = 0;
    bool lastAreaWon_ = false;
    std::string line_;
};

// Frames as game time: "2:31", or "1:02:31" from an hour on.
std::string gameTime(long frames);

} // namespace aerostat::headless
