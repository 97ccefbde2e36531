#pragma once
// Driving the menu scenes as a player would: taps on what is shown, drags, the back key, tilt.
#include "engine/Engine.h"
#include "engine/headless/Headless.h"
#include "engine/widgets/Label.h"

#include <string>

namespace game::test {

// A node's position in the scene (its centre for sprites, labels and items).
inline ae::Vec2 onScreen(const ae::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }

inline void touchDown(ae::Vec2 p) {
    ae::Input::instance().queueTouchDown(p);
    ae::Headless::frames(1);
}
inline void touchUp(ae::Vec2 p) {
    ae::Input::instance().queueTouchUp(p);
    ae::Headless::frames(1);
}
inline void tapAt(ae::Vec2 p) {
    touchDown(p);
    touchUp(p);
}
inline void tap(const ae::Node* item) { tapAt(onScreen(item)); }

inline void drag(ae::Vec2 from, ae::Vec2 to) {
    touchDown(from);
    ae::Input::instance().queueTouchMove(to);
    ae::Headless::frames(1);
    touchUp(to);
}

inline void backKey() {
    ae::Input::instance().queueBackKey();
    ae::Headless::frames(1);
}

// The name of the frame or image file a sprite shows.
inline std::string shows(const ae::Node* n) {
    auto* s = dynamic_cast<const ae::Sprite*>(n);
    return s && s->displayFrame() ? s->displayFrame()->name() : std::string();
}

inline std::string text(const ae::Node* n) {
    auto* l = dynamic_cast<const ae::LabelTTF*>(n);
    return l ? l->string() : std::string("<not a label>");
}

inline int effectsPlayed(const std::string& file) {
    int n = 0;
    for (const auto& c : ae::AudioEngine::instance().calls())
        if (c == "sfx \"" + file + "\"") ++n;
    return n;
}

} // namespace game::test
