#pragma once
// Scenes and layers.  Both fill the 480 x 320 design space and are placed by their bottom-left
// corner.  A layer switches its own touch, tilt and back-key input on and off.
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace ae {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The class name of the scene's layer (its first child), for traces.
    std::string layerName() const;
    const char* className() const override { return "Scene"; }
};

class Layer : public Node, public TouchDelegate, public InputReceiver {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // A touch-enabled layer is a targeted delegate at its touch priority (0 unless set), not
    // swallowing, from now until it is switched off.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int p) { touchPriority_ = p; }
    void setTouchSwallows(bool s) { touchSwallows_ = s; }
    void setAccelerometerEnabled(bool on);
    bool isAccelerometerEnabled() const;
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const;

    bool touchBegan(Touch&) override { return false; }
    const char* className() const override { return "Layer"; }

protected:
    Layer() = default;

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool touchSwallows_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    const char* className() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
};

// A vertical gradient from `start` (bottom) to `end` (top).
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(Color4B start, Color4B end);
    Color4B startColor() const { return start_; }
    Color4B endColor() const { return end_; }
    const char* className() const override { return "LayerGradient"; }

private:
    LayerGradient() = default;
    Color4B start_, end_;
};

} // namespace ae
