/*
 * Builds the three result pieces, each a root sprite with children at points measured in that
 * root. The first two read the stored result while they are being built, so it has to be in the
 * store before they are called; a later change does not alter a finished piece.
 */
#include "Classes/PopUpResults.h"

#include "Classes/Keys.h"
#include "Classes/PieceActions.h"
#include "engine/store/KeyValueStore.h"

namespace {

std::string storedResult() { return ae::KeyValueStore::shared().getString(keys::Result, ""); }

} // namespace

ae::Sprite* PopUpResult1::popup() {
    ae::Sprite* root = pieces::frameSprite("popup1_result.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;
    // Any value but "go" gives the cleared title, whereas the middle piece tests for "ac".
    pieces::addPart(root, storedResult() == "go" ? "gameover.png" : "areacleared.png", {w / 2, h / 2}, 1, 1);
    // Its z of 0 keeps the gear below the title at z 1; it makes one turn in 3 s.
    pieces::addPart(root, "gear2.png", {w / 2 + 89.75f, h / 2 + 18.75f}, 1, 0, -360, 3.0f);
    pieces::addPart(root, "chain.png", {4, 0}, 1, -1);
    return root;
}

ae::Sprite* PopUpResult2::popup() {
    ae::Sprite* root = pieces::frameSprite("popup2_result.png");
    // A won run shows the middle piece mirrored; its children keep their places.
    root->setFlipX(storedResult() == "ac");
    pieces::addPart(root, "chain.png", {15, 5}, 0.7f, -1);
    pieces::addPart(root, "chain.png", {290, 15}, 0.6f, -1);
    pieces::addPart(root, "gear3.png", {268, 30}, 1, -1, -360);
    // Neighbouring gears get opposite signs, so they appear to drive each other.
    pieces::addPart(root, "gear3.png", {294, 30}, 0.6f, -1, +360);
    pieces::addPart(root, "gear3.png", {33, 28}, 0.7f, -1, -360);
    pieces::addPart(root, "gear3.png", {8, 127}, 0.8f, -1, +360);
    return root;
}

ae::Sprite* PopUpResult3::popup() {
    ae::Sprite* root = pieces::frameSprite("popup3_result.png");
    pieces::addPart(root, "gear4.png", {101, 38}, 1, -1, -360);
    pieces::addPart(root, "gradient.png", {104, 30}, 1, 1);
    return root;
}
