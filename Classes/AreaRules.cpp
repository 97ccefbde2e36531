// The referee of a run: the rules of one frame, the power blast's sweep, the depth order of the
// ground, the boss bar's refill, what a destroyed ground object leaves, and the hit boxes.
#include "Classes/AreaScene.h"

void AreaScene::update(float) {}

void AreaScene::blastAllFunc(float) {}

void AreaScene::updateZOrder(float) {}

void AreaScene::updateLifeBar(float) {}

void AreaScene::addPowerUps(ae::Node*) {}

ae::Rect AreaScene::landRect(ae::Node*, const HitBox&) const { return {}; }

ae::Rect AreaScene::centredRect(ae::Node*, const HitBox&) const { return {}; }

ae::Rect AreaScene::shotRect(ae::Node*) const { return {}; }

ae::Rect AreaScene::bandRect() const { return {}; }

bool AreaScene::depthMatch(ae::Node*, ae::Node*) { return false; }
