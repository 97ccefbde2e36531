// How a run is interrupted and how it ends: the pause panel, the first-run tutorial pages, the
// result panel, replay, exit, next and the back key.
#include "Classes/AreaScene.h"

void AreaScene::pause() {}

void AreaScene::resume() {}

void AreaScene::resume2() {}

void AreaScene::muteSFX() {}

void AreaScene::start() {}

void AreaScene::tut() {}

void AreaScene::close() {}

void AreaScene::getResult() {}

void AreaScene::replay() {}

void AreaScene::exit() {}

void AreaScene::next() {}

void AreaScene::keyBackClicked() {}

std::vector<ae::Node*> AreaScene::hudNodes() const {
    std::vector<ae::Node*> hud = {shieldCountShadow, shieldCountLabel, missileCountShadow, missileCountLabel,
                                  blastCountShadow,  blastCountLabel,  shieldMenu,         missileMenu,
                                  blastMenu,         pauseMenu};
    hud.insert(hud.end(), lifeIcons.begin(), lifeIcons.end());
    hud.insert(hud.end(), {scoreShadow, scoreLabel, coinIcon, coinShadow, coinLabel, bossBarFrame});
    return hud;
}

void AreaScene::freezeGame() {}

void AreaScene::unfreezeGame() {}
