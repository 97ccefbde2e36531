// The renderer's GL side: quads gathered into one draw call per texture run, a context that is
// lost and rebuilt (the phone's surface coming back) drawing the same picture after the restore
// steps, and GL errors counted.
#include "GlTest.h"

#include "engine/widgets/ClipNode.h"
#include "engine/widgets/Label.h"

namespace ae::test {
namespace {

using ContextTest = GlTest;

// Kites and a label over a colour layer: three textures.
Scene* scenery() {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create({20, 40, 60, 255}));
    for (int i = 0; i < 6; ++i) {
        Sprite* k = Sprite::createWithSpriteFrameName(i % 2 ? "kite_r.png" : "kite.png");
        k->setPosition(60.0f + 70.0f * static_cast<float>(i), 200);
        k->setRotation(15.0f * static_cast<float>(i));
        s->addChild(k);
    }
    Sprite* badge = Sprite::create("badge.png");
    badge->setPosition(240, 80);
    s->addChild(badge);
    LabelTTF* l = LabelTTF::create("Aerostat", "TestFont.ttf", 24, Size(200, 40), TextAlign::Center);
    l->setPosition(240, 130);
    s->addChild(l);
    return s;
}

TEST_F(ContextTest, QuadsOfOneTextureInARowAreOneDrawCall) {
    canvas();
    Node* r = Node::create();
    for (int i = 0; i < 300; ++i) r->addChild(sprite(i % 3 ? "kite.png" : "kite_t.png", 1.5f * i, 100));
    draw(r);
    EXPECT_EQ(renderer().drawCalls(), 1) << "one sheet, one call";
    EXPECT_EQ(renderer().quadsDrawn(), 300);

    // A colour layer between them needs the white texel, then the sheet again.
    r->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    r->addChild(sprite("kite.png", 400, 100));
    draw(r);
    EXPECT_EQ(renderer().drawCalls(), 3);

    // A clip node's scissor ends the run before it and after it.
    ClipNode* clip = ClipNode::create(Rect(0, 0, 100, 100));
    clip->addChild(sprite("kite.png", 50, 50));
    r->addChild(clip);
    r->addChild(sprite("kite.png", 300, 300));
    draw(r);
    EXPECT_EQ(renderer().drawCalls(), 5);

    // More quads than a batch holds take another call.
    Node* many = Node::create();
    for (int i = 0; i < gl::QuadBatch::kMaxQuads + 10; ++i) many->addChild(sprite("kite.png", 100, 100));
    draw(many);
    EXPECT_EQ(renderer().drawCalls(), 2);
    EXPECT_EQ(renderer().quadsDrawn(), gl::QuadBatch::kMaxQuads + 10);
}

TEST_F(ContextTest, ALostContextDrawsTheSamePictureAfterTheRestoreSteps) {
    canvas(480, 320);
    Scene* s = scenery();
    s->retain();
    draw(s);
    const Image before = output();

    // The ways a context comes back: the start-up's restore steps (buffers, state, shaders, then
    // every cached texture), or nothing at all (the next picture makes what it misses), or the
    // restore steps on a context that was never lost.
    const struct {
        const char* name;
        bool lose, restore;
    } cases[] = {{"lost, restored", true, true}, {"lost, drawn at once", true, false}, {"kept, restored", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lose) {
            ASSERT_TRUE(canvas_->surface->rebuild());
            renderer().contextLost();
        }
        if (c.restore) runRestoreSteps();
        draw(s);
        ASSERT_EQ(output().rgba.size(), before.rgba.size());
        EXPECT_TRUE(output().rgba == before.rgba) << "the picture changed";
        EXPECT_EQ(renderer().glErrors(), 0);
    }
    s->release();
}

TEST_F(ContextTest, AnImageLoadedBeforeTheLossIsUploadedAgainFromItsFile) {
    canvas(480, 320);
    Sprite* s = Sprite::create("badge.png");
    s->setPosition(240, 160);
    s->setScale(4);
    Node* r = Node::create();
    r->addChild(s);
    draw(r);
    EXPECT_EQ(at(240, 160), Rgb(255, 0, 255));

    ASSERT_TRUE(canvas_->surface->rebuild());
    renderer().contextLost();
    // The old names mean nothing in the new context: the texture is read again.
    std::filesystem::remove(assets_.file("badge.png"));
    Picture green(16, 16);
    green.fill(0, 0, 16, 16, kGreen);
    green.save(assets_.file("badge.png"));
    TextureCache::instance().reloadAllTextures();
    draw(r);
    EXPECT_EQ(at(240, 160), kGreen);
}

TEST_F(ContextTest, GlErrorsAreCounted) {
    canvas();
    draw(scenery());
    EXPECT_EQ(renderer().glErrors(), 0);
    // A call GL rejects, made between pictures, is found at the end of the next one.
    canvas_->surface->api().Enable(0x1234);
    draw(scenery());
    EXPECT_EQ(renderer().glErrors(), 1);
    draw(scenery());
    EXPECT_EQ(renderer().glErrors(), 1);
    // Counted, not a failure of the fixture.
    canvas_.reset();
}

TEST_F(ContextTest, TextPicturesNotDrawnForAWhileAreDropped) {
    canvas();
    LabelTTF* l = LabelTTF::create("0", "TestFont.ttf", 20, Size(100, 30), TextAlign::Center);
    Node* r = Node::create();
    r->addChild(l);
    // A score that changes every picture keeps only the recent ones.
    for (int i = 0; i < gl::Renderer::kTextKeepPictures * 3; ++i) {
        l->setString(std::to_string(i));
        draw(r);
    }
    EXPECT_LE(renderer().textPictures(), static_cast<std::size_t>(gl::Renderer::kTextKeepPictures + 2));
}

} // namespace
} // namespace ae::test
