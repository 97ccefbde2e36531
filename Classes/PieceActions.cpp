/*
 * Builds sprites and actions from frame names. addPart joins frameSprite with turnForever, which
 * is itself a swayForever with two equal steps; numberedAnimation gets its names from format, and
 * showFrame runs what stillFrame makes.
 */
#include "Classes/PieceActions.h"

#include "engine/render/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

namespace pieces {

ae::Action* turnForever(float degrees, float seconds) {
    // Both steps go the same way, so they add up: 360 degrees in 3 s becomes 180 in 1.5 s, twice.
    return swayForever(degrees / 2.0f, degrees / 2.0f, seconds / 2.0f);
}

ae::Action* swayForever(float first, float second, float half) {
    // The rotations are relative: +10 and -10 bring the node back to its start, while unequal
    // amounts add their sum on each pass.
    return ae::RepeatForever::create(
        ae::Sequence::create({ae::RotateBy::create(half, first), ae::RotateBy::create(half, second)}));
}

ae::Animation* numberedAnimation(const std::string& pattern, int from, int to, float delay) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(format(pattern, i));
    return ae::Animation::create(ae::framesNamed(names), delay);
}

ae::Action* stillFrame(const std::string& frame, float delay) {
    return ae::Animate::create(ae::Animation::create(ae::framesNamed({frame}), delay));
}

void showFrame(ae::Node* node, const std::string& frame, float delay) { node->runAction(stillFrame(frame, delay)); }

ae::Sprite* frameSprite(const std::string& name) { return ae::Sprite::createWithSpriteFrameName(name); }

ae::Sprite* addPart(ae::Node* root, const std::string& frame, ae::Vec2 at, float scale, int z,
                    float turn, float period) {
    ae::Sprite* part = frameSprite(frame);
    part->setPosition(at);
    part->setScale(scale);
    // With a turn of 0 the part stays still and the period is not used.
    if (turn != 0) part->runAction(turnForever(turn, period));
    root->addChild(part, z);
    return part;
}

std::string format(const std::string& pattern, int value) {
    char buf[256];
    // The pattern must hold no conversion but one for an int, as a single value is passed. Text
    // beyond 255 characters is cut.
    std::snprintf(buf, sizeof buf, pattern.c_str(), value);
    return buf;
}

} // namespace pieces
