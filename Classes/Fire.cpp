/*
 * Builds a sprite that runs through six frames at 0.1 s each, without end.
 */
#include "Classes/Fire.h"

#include "Classes/PieceActions.h"

ae::Sprite* Fire::fire() {
    ae::Sprite* root = pieces::frameSprite("fire_fx1.png");
    root->runAction(ae::RepeatForever::create(
        ae::Animate::create(pieces::numberedAnimation("fire_fx%d.png", 1, 6, 0.1f))));
    return root;
}
