#pragma once
// Reading what the game shows, the way a player looks at the screen: the running scene, the area
// being played and the buttons that would take a tap.  Nothing here changes the game.
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

class AreaScene;
namespace ae {
class Node;
class Menu;
class MenuItem;
} // namespace ae

namespace aerostat::headless {

// The layer class of the running scene ("" before the first scene).
std::string sceneName();
// The area layer of the running scene, or null outside an area.
AreaScene* runningArea();
// The area layer of the scene that a fade is taking away, or null.
AreaScene* outgoingArea();

// A menu item that a tap at `point` (design space) would activate now.
struct TapTarget {
    ae::Vec2 point;
    ae::Menu* menu = nullptr;
    ae::MenuItem* item = nullptr;
};
// Every such item under `root` (the running scene when null), in tree order.
std::vector<TapTarget> tapTargets(ae::Node* root = nullptr);
// The centre of a menu item in design space.
ae::Vec2 itemCentre(const ae::Menu* menu, const ae::MenuItem* item);
// Whether a tap on this item would reach it now (its menu running, on, visible; the item enabled).
bool takesTap(const ae::Menu* menu, const ae::MenuItem* item);

} // namespace aerostat::headless
