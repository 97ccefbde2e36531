/*
 * Builds the hanging plate as one sprite tree: two chains and a turning gear come first, then the
 * button plates over them, all placed from the centre of the root.
 */
#include "Classes/SelectionMenu.h"

#include "Classes/GearTurn.h"

ae::Sprite* SelectionMenu::selectionMenu() {
    // An invisible carrier the size of one plate.
    ae::Sprite* root = ae::Sprite::createWithSpriteFrameName("btn_con.png");
    root->setOpacity(0);
    const ae::Size s = root->contentSize();

    ae::Sprite* chain = ae::Sprite::createWithSpriteFrameName("chain.png");
    chain->setPosition(s.width / 2 - 48, s.height / 2 - 75);
    root->addChild(chain, 0);
    chain = ae::Sprite::createWithSpriteFrameName("chain.png");
    chain->setPosition(s.width / 2 + 55, s.height / 2 - 82);
    root->addChild(chain, 0);

    ae::Sprite* gear = ae::Sprite::createWithSpriteFrameName("gear3.png");
    gear->setPosition(s.width / 2 - 60, s.height / 2 + 5);
    gear->runAction(gearTurn(180));
    root->addChild(gear, 0);

    // The plates stand 70 points apart. The store sets its tab buttons at the matching offsets 20,
    // -50 and -120, so the two lists must change together.
    for (float dy : {20.0f, -50.0f, -120.0f, -190.0f}) {
        ae::Sprite* plate = ae::Sprite::createWithSpriteFrameName("btn_con.png");
        plate->setPosition(s.width / 2, s.height / 2 + dy);
        root->addChild(plate, 0);
    }
    return root;
}
