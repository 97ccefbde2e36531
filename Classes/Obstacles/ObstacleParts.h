#pragma once
// Building blocks the object factories share: part sprites placed relative to the root's centre,
// endless spins and swings, and looping frame animations.
#include "Classes/Obstacles/Obstacles.h"

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace parts {

inline constexpr int kUntagged = -1; // the engine's default tag

// The root with the common fields set; null (and nothing else built) when its frame is missing.
Obstacles* root(std::string_view frame, std::string_view kindName, int hitPoints = 0);

// A frame or kind name from a printf pattern with one or two %d.
std::string named(const char* pattern, int n);
std::string named(const char* pattern, int n, int m);

// The point (w/2 + dx, h/2 + dy) of a node's own box.
ae::Vec2 fromCentre(const ae::Node* node, float dx, float dy);

// A plain sprite added to `parent` at `pos` with z and tag.
ae::Sprite* add(ae::Node* parent, std::string_view frame, ae::Vec2 pos, int z, int tag = kUntagged);

// A full turn every `turnSeconds` as two half-turn rotate-by steps (clockwise when positive).
ae::Action* spin(double turnSeconds, bool clockwise = true);
// Forever: a, then b.
ae::Action* forever(ae::Action* a, ae::Action* b);
// Forever through the frames pattern % first..last (a printf pattern with one %d), `delay` per frame.
ae::Action* loopFrames(const char* pattern, int first, int last, float delay);
ae::Action* loopFrames(const std::vector<std::string>& names, float delay);

} // namespace parts
