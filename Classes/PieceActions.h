#pragma once
// Small builders for the actions that the pieces and scenes use over and over.
#include "engine/Engine.h"

#include <string>

namespace pieces {

// Turns `degrees` every `seconds`, forever: two equal rotate-by steps, so -360 per 2 s is two 1 s
// steps of -180.
ae::Action* turnForever(float degrees, float seconds);

// Sways forever: rotate by `first` in `half` seconds, then by `second` in `half` seconds.
ae::Action* swayForever(float first, float second, float half);

// The frames printf(pattern, i) for i = from..to, `delay` seconds each.
ae::Animation* numberedAnimation(const std::string& pattern, int from, int to, float delay);

// One frame that stays: an animation of that frame alone, `delay` seconds long.
ae::Action* stillFrame(const std::string& frame, float delay);
// Runs stillFrame on the node, which keeps showing the frame once it ends.
void showFrame(ae::Node* node, const std::string& frame, float delay);

// A sprite from the shared frame cache.
ae::Sprite* frameSprite(const std::string& name);

// Adds a child sprite of `frame` to `root` at `at` (the root's own coordinates) with the scale and
// z-order given; a non-zero `turn` makes it turn that many degrees per `period` seconds, forever.
ae::Sprite* addPart(ae::Node* root, const std::string& frame, ae::Vec2 at, float scale, int z,
                    float turn = 0, float period = 2.0f);

// printf-style formatting of one int into a frame or sheet name.
std::string format(const std::string& pattern, int value);

} // namespace pieces
