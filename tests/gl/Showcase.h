/*
 * Builds one scene laid out in 480 x 320 design units and returns it for the caller to draw.
 * Positions, colours and texts are all constants, so each call asks for the same picture. Both
 * golden tests draw it at 960 x 640 against one stored image, so a visible change here needs that
 * golden written again. The frames, the badge and the font come from the GlTest fixture, whose
 * SetUp must have run first.
 */
#pragma once
// A small fixed scene with every kind of node, for whole-picture goldens.
#include "engine/Engine.h"
#include "engine/widgets/ClipNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"

namespace ae::test {

// Kites turned, mirrored, tinted, faded and scaled; the same picture from a turned and a trimmed
// frame; an image file; labels; a colour layer; a clipped child; a progress bar; z-order.
inline Scene* showcase() {
    Scene* scene = Scene::create();
    scene->addChild(LayerGradient::create({30, 40, 80, 255}, {140, 190, 240, 255}));
    auto* panel = LayerColor::create({255, 255, 255, 90}, 200, 90);
    panel->setPosition(260, 20);
    scene->addChild(panel);

    struct Pose {
        const char* frame;
        float x, y, rotation, sx, sy;
        bool flipX, flipY;
        Color3B tint;
        std::uint8_t opacity;
    };
    // The trimmed frame keeps its offset from the original's centre: placed at (180, 220), its
    // kite is centred at (188, 226), and the half turn at (260, 220) carries the offset round to
    // (252, 214).
    const Pose poses[] = {
        {"kite.png", 50, 280, 0, 1, 1, false, false, colors::white, 255},
        {"kite.png", 110, 280, 30, 1, 1, false, false, colors::white, 255},
        {"kite.png", 170, 280, 0, 1, 1, true, false, colors::white, 255},
        {"kite.png", 230, 280, 0, 1, 1, false, true, {255, 200, 0}, 255},
        {"kite.png", 300, 280, -45, 1.5f, 0.75f, false, false, colors::white, 255},
        {"kite.png", 370, 280, 0, 1, 1, false, false, colors::white, 110},
        {"kite_r.png", 50, 220, 0, 1, 1, false, false, colors::white, 255},
        {"kite_r.png", 110, 220, 90, 1, 1, true, false, colors::white, 255},
        {"kite_t.png", 180, 220, 0, 1, 1, false, false, colors::white, 255},
        {"kite_t.png", 260, 220, 180, 1, 1, false, false, {120, 255, 255}, 255},
    };
    for (const Pose& p : poses) {
        Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.sx, p.sy);
        s->setFlipX(p.flipX);
        s->setFlipY(p.flipY);
        s->setColor(p.tint);
        s->setOpacity(p.opacity);
        scene->addChild(s);
    }

    Sprite* badge = Sprite::create("badge.png");
    badge->setPosition(420, 220);
    badge->setScale(2);
    badge->setRotation(15);
    scene->addChild(badge);

    // A parent with a child on each side of it in z.
    Sprite* parent = Sprite::createWithSpriteFrameName("kite.png");
    parent->setPosition(340, 220);
    auto* behind = LayerColor::create({255, 0, 255, 255}, 30, 30);
    behind->setPosition(-10, -15);
    parent->addChild(behind, -1);
    Sprite* front = Sprite::createWithSpriteFrameName("kite.png");
    front->setPosition(40, 0);
    front->setScale(0.5f);
    parent->addChild(front, 1);
    scene->addChild(parent);

    LabelTTF* title = LabelTTF::create("Aerostat 480 x 320", "TestFont.ttf", 20, Size(220, 30), TextAlign::Left);
    title->setPosition(130, 160);
    title->setColor({255, 230, 90});
    scene->addChild(title);
    LabelTTF* wrapped = LabelTTF::create("A centred label that wraps onto two lines", "TestFont.ttf", 12,
                                         Size(150, 40), TextAlign::Center);
    // Lies over the translucent panel, which was added earlier and so is drawn beneath the dark
    // text.
    wrapped->setPosition(360, 65);
    wrapped->setColor({20, 20, 60});
    scene->addChild(wrapped);
    LabelTTF* right = LabelTTF::create("right 0123", "TestFont", 14, Size(120, 20), TextAlign::Right);
    right->setPosition(390, 160);
    scene->addChild(right);

    ClipNode* clip = ClipNode::create(Rect(20, 20, 100, 50));
    auto* clipBack = LayerColor::create({0, 0, 0, 120}, 100, 50);
    clipBack->setPosition(20, 20);
    clip->addChild(clipBack);
    Sprite* big = Sprite::createWithSpriteFrameName("kite.png");
    big->setPosition(110, 45);
    // Scaled to 100 x 50, the kite spans x 60 to 160, while the clip ends at x 120, so its last 40
    // units must be cut off.
    big->setScale(2.5f);
    clip->addChild(big);
    scene->addChild(clip);

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    bar->setPosition(190, 100);
    bar->setScale(2);
    // The bar is 80 wide at this scale, so 60% is 48, past the colour change at 40: both colours
    // show.
    bar->setPercentage(60);
    scene->addChild(bar);
    ProgressTimer* barRight = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    barRight->setPosition(190, 80);
    barRight->setScale(2);
    barRight->setAnchor(ProgressTimer::Anchor::Right);
    // 35% is 28 of 80, less than half, so a single colour shows and tells which end the bar is
    // held at.
    barRight->setPercentage(35);
    scene->addChild(barRight);

    // The child itself stays visible and is opaque red over the whole window, added last: if
    // hiding a parent did not hide its children, it would cover everything.
    Node* hidden = Node::create();
    hidden->addChild(LayerColor::create({255, 0, 0, 255}));
    hidden->setVisible(false);
    scene->addChild(hidden);
    return scene;
}

} // namespace ae::test
