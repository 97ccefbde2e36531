#pragma once
// Helpers for widget tests: plain pictures of a given size, scripted touches, and a probe
// delegate that logs what it is sent.
#include "../support/EngineTest.h"

#include "engine/widgets/ClipNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ProgressTimer.h"

#include <string>
#include <vector>

namespace ae::test {

class Probe : public TouchDelegate {
public:
    Probe(std::string name, std::vector<std::string>& log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}
    bool touchBegan(Touch&) override {
        log_.push_back(name_ + " began");
        return claims_;
    }
    void touchMoved(Touch&) override { log_.push_back(name_ + " moved"); }
    void touchEnded(Touch&) override { log_.push_back(name_ + " ended"); }
    void touchCancelled(Touch&) override { log_.push_back(name_ + " cancelled"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool claims_;
};

class WidgetTest : public EngineTest {
protected:
    void TearDown() override {
        for (Probe* p : probes_) delete p;
        EngineTest::TearDown();
    }
    // A sprite whose picture is w x h, named for the frame it stands for.
    static Sprite* picture(float w, float h, const std::string& name = "picture.png") {
        SpriteFrame* f = SpriteFrame::create(nullptr, Rect(0, 0, w, h), false, {}, Size(w, h));
        f->setName(name);
        return Sprite::createWithSpriteFrame(f);
    }
    // An image item logging its activations as "<name> activated".
    MenuItemSprite* button(const std::string& name, float w, float h) {
        return MenuItemSprite::create(picture(w, h, name + ".png"), picture(w, h, name + "_sel.png"),
                                      [this, name](MenuItem*) { log.push_back(name + " activated"); });
    }
    Probe* probe(const std::string& name, int priority, bool swallows, bool claims = true) {
        auto* p = new Probe(name, log, claims);
        probes_.push_back(p);
        TouchDispatcher::instance().add(p, priority, swallows);
        return p;
    }
    static void down(Vec2 p) { Input::instance().queueTouchDown(p); frames(1); }
    static void move(Vec2 p) { Input::instance().queueTouchMove(p); frames(1); }
    static void up(Vec2 p) { Input::instance().queueTouchUp(p); frames(1); }
    static void tap(Vec2 p) { down(p); up(p); }
    // Whether the picture that shows right now is `img` (the item's other images hidden).
    static bool shows(const Node* img) { return img && img->isVisibleInTree(); }

    std::vector<std::string> log;

private:
    std::vector<Probe*> probes_;
};

} // namespace ae::test
