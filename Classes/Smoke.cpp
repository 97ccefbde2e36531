/*
 * Shows the first smoke frame and repeats the numbered frame animation on it for ever.
 */
#include "Classes/Smoke.h"

#include "Classes/PieceActions.h"

ae::Sprite* Smoke::smoke() {
    ae::Sprite* root = pieces::frameSprite("smoke_fx1.png");
    root->runAction(ae::RepeatForever::create(
        ae::Animate::create(pieces::numberedAnimation("smoke_fx%d.png", 1, 9, 0.15f))));
    return root;
}
