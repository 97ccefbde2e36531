#pragma once
// Frame animations: frame i shows from elapsed i x delay; when the animation ends its last frame
// stays.  An animation holds its frames, so they count as used in the frame cache.
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <vector>

namespace ae {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    // Missing (null) frames are left out.
    static Animation* create(std::vector<SpriteFrame*> frames, float delayPerFrame);
    ~Animation() override;
    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    double duration() const { return static_cast<double>(delay_) * static_cast<double>(frames_.size()); }

private:
    Animation() : Ref(false) {}
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
};

class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void start(Node* target) override;
    void update(double elapsed) override;
    void apply(float t) override;
    Action* reverse() const override;
    Action* clone() const override { return create(animation_); }
    Animation* animation() const { return animation_; }

private:
    explicit Animate(Animation* a);
    void show(std::size_t index);
    Animation* animation_;
    Sprite* sprite_ = nullptr; // the target, when it is a sprite (other nodes show no frames)
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

} // namespace ae
