/*
 * Creates scenes and layers at the Director's design size and hands them out autoreleased, so they
 * last only if something retains them, as addChild does. A layer registers itself with
 * TouchDispatcher for touches, while its tilt and back-key settings are kept in Input and read
 * back from there.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace ae {

Scene* Scene::create() {
    auto* s = new Scene();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    setContentSize(Director::designSize());
    return true;
}

std::string Scene::layerName() const {
    if (children().empty()) return className();
    return children().front()->className();
}

Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    setContentSize(Director::designSize());
    return true;
}

Layer::~Layer() = default;

void Layer::setTouchEnabled(bool on) {
    // Priority and swallowing are passed on only here, so set them before switching touch on;
    // changing the fields later does not by itself reach the dispatcher.
    touchEnabled_ = on;
    auto& td = TouchDispatcher::instance();
    if (on)
        td.add(this, touchPriority_, touchSwallows_);
    else
        td.remove(this);
}

void Layer::setAccelerometerEnabled(bool on) { Input::instance().enableTilt(this, on); }
bool Layer::isAccelerometerEnabled() const { return Input::instance().tiltEnabled(this); }
void Layer::setKeypadEnabled(bool on) { Input::instance().enableBackKey(this, on); }
bool Layer::isKeypadEnabled() const { return Input::instance().backKeyEnabled(this); }

LayerColor* LayerColor::create(Color4B c) {
    const Size s = Director::designSize();
    return create(c, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B c, float w, float h) {
    auto* l = new LayerColor();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    // Must follow init, which sets the full design size and would overwrite the requested one.
    l->setContentSize({w, h});
    l->setColor({c.r, c.g, c.b});
    l->setOpacity(c.a);
    l->autorelease();
    return l;
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end) {
    auto* l = new LayerGradient();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->start_ = start;
    l->end_ = end;
    // The node's own opacity is full; the alphas of the two colours stay in start_ and end_.
    l->setOpacity(255);
    l->autorelease();
    return l;
}

} // namespace ae
