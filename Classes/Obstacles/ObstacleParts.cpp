/*
 * Builds what object factories put together: a root object, child sprites placed on it, and
 * endless actions to run on either. A factory calls root first and stops on null, then hangs parts
 * at points from fromCentre and starts the loops. The functions keep no state but the lists of
 * frame names in loopFrames.
 */
#include "Classes/Obstacles/ObstacleParts.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Intervals.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animation.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace parts {

Obstacles* root(std::string_view frame, std::string_view kindName, int hitPoints) {
    Obstacles* o = Obstacles::createWithSpriteFrameName(frame);
    if (!o) return nullptr;
    o->setKind(kindName);
    o->hitPoints = hitPoints;
    return o;
}

std::string named(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

std::string named(const char* pattern, int n, int m) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n, m);
    return text;
}

ae::Vec2 fromCentre(const ae::Node* node, float dx, float dy) {
    const ae::Size s = node->contentSize();
    return {s.width / 2 + dx, s.height / 2 + dy};
}

ae::Sprite* add(ae::Node* parent, std::string_view frame, ae::Vec2 pos, int z, int tag) {
    ae::Sprite* s = ae::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(pos);
    parent->addChild(s, z, tag);
    return s;
}

// Rotate-by steps add to the current angle, so the loop carries on without a jump: spin(1.0,
// false) repeats two 0.5 s steps of -180.
ae::Action* spin(double turnSeconds, bool clockwise) {
    const float half = clockwise ? 180.0f : -180.0f;
    return forever(ae::RotateBy::create(turnSeconds / 2, half), ae::RotateBy::create(turnSeconds / 2, half));
}

ae::Action* forever(ae::Action* a, ae::Action* b) {
    return ae::RepeatForever::create(ae::Sequence::create({a, b}));
}

ae::Action* loopFrames(const char* pattern, int first, int last, float delay) {
    // The names of a pattern's frames, written once: objects that loop them come by the hundred.
    static std::map<std::tuple<std::string, int, int>, std::vector<std::string>> written;
    // The delay is left out of the key, since it doesn't change the names: one list serves every
    // speed, while each call still gets an animation and action of its own.
    auto [it, isNew] = written.try_emplace({pattern, first, last});
    if (isNew)
        for (int i = first; i <= last; ++i) it->second.push_back(named(pattern, i));
    return loopFrames(it->second, delay);
}

ae::Action* loopFrames(const std::vector<std::string>& names, float delay) {
    ae::Animation* animation = ae::Animation::create(ae::framesNamed(names), delay);
    return ae::RepeatForever::create(ae::Animate::create(animation));
}

} // namespace parts
