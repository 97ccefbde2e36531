/*
 * Builds the three pause pieces, each a root sprite with children at fixed points of that root.
 * The gears take addPart's default period, one turn in 2 s, and the sign of the turn sets their
 * direction.
 */
#include "Classes/PopUps.h"

#include "Classes/PieceActions.h"

ae::Sprite* PopUp1::popUp1() {
    ae::Sprite* root = pieces::frameSprite("popup1_pause.png");
    pieces::addPart(root, "gear4.png", {248, 34}, 0.9f, 1, -360);
    pieces::addPart(root, "gear5.png", {58, 46}, 1, 1, +360);
    pieces::addPart(root, "chain.png", {4, 0}, 1, -1);
    return root;
}

ae::Sprite* PopUp2::popUp2() {
    ae::Sprite* root = pieces::frameSprite("popup2_pause.png");
    pieces::addPart(root, "chain.png", {15, -10}, 0.7f, -1);
    pieces::addPart(root, "chain.png", {290, -20}, 0.6f, -1);
    pieces::addPart(root, "gear3.png", {268, 5}, 1, -1, -360);
    // In each pair the gears turn opposite ways and lie on different sides of the panel: -360
    // behind it at z -1, +360 in front at z 1.
    pieces::addPart(root, "gear3.png", {294, 5}, 0.6f, 1, +360);
    pieces::addPart(root, "gear3.png", {33, 3}, 0.7f, -1, -360);
    pieces::addPart(root, "gear3.png", {8, 102}, 0.8f, 1, +360);
    return root;
}

ae::Sprite* PopUp3::popUp3() {
    ae::Sprite* root = pieces::frameSprite("popup3_pause.png");
    pieces::addPart(root, "gear4.png", {95, 32}, 1, 1, -360);
    return root;
}
