/*
 * Makes two unplaced sprites; the caller has to position them and add them to a node.
 */
#include "Classes/PowerEffect.h"

#include "Classes/PieceActions.h"

ae::Sprite* PowerEffect::object1() {
    ae::Sprite* glow = pieces::frameSprite("powerup_fx1.png");
    glow->setOpacity(0);
    return glow;
}

ae::Sprite* PowerEffect::object2() {
    ae::Sprite* burst = pieces::frameSprite("powerup_fx2.png");
    burst->setOpacity(200);
    // One turn in 0.2 s, as two half turns of 0.1 s.
    burst->runAction(pieces::turnForever(+360, 0.2f));
    return burst;
}
