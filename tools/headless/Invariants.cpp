/*
 * Looks for the first broken rule and describes it in words, or returns an empty string. The coin
 * balance is checked first, then the running area, then the one a fade is taking away, which goes
 * through the same checks for as long as it runs. Nothing is kept between calls, so each answer
 * depends on the game's present state alone.
 */
#include "tools/headless/Invariants.h"

#include "Classes/AreaScene.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "engine/store/KeyValueStore.h"
#include "tools/headless/GameView.h"

#include <string>

namespace aerostat::headless {
namespace {

// A listed object must still hang in the area's tree and be running.
std::string strayMember(AreaScene* area, const char* listName, const ae::Array* list) {
    // A list that does not exist yet breaks no rule.
    if (!list) return {};
    for (ae::Ref* r : list->items()) {
        auto* node = static_cast<ae::Node*>(r);
        // Climbs until it meets the area or a node without a parent. Ending anywhere but at the
        // area means the object is no longer in its tree.
        const ae::Node* top = node;
        while (top->parent() && top != area) top = top->parent();
        if (top != area || !node->isRunning()) {
            std::string what = node->className();
            // An obstacle is named by its kind, another sprite by its image, so the message tells
            // which object was left behind.
            if (auto* o = Obstacles::of(node); o && !o->kindName().empty()) what += " " + o->kindName();
            else if (auto* sprite = dynamic_cast<const ae::Sprite*>(node); sprite && sprite->displayFrame())
                what += " \"" + sprite->displayFrame()->name() + "\"";
            what += " (tag " + std::to_string(node->tag()) + ")";
            // The order matters: a node without a parent is outside the area too, and the more
            // exact reason is given first.
            const char* where = !node->parent() ? "has no parent" : top != area ? "hangs outside the area" : "is not running";
            return std::string(listName) + " holds a " + what + " that " + where;
        }
    }
    return {};
}

std::string checkArea(AreaScene* area) {
    // Before its enter handler the area has no state to check.
    if (!area || !area->isRunning()) return {};
    // Both ends are allowed: 0 and 10 pass, -1 and 11 are reported.
    if (area->lives < 0 || area->lives > 10) return "lives " + std::to_string(area->lives) + " outside 0..10";
    if (area->weaponLevel < 1 || area->weaponLevel > 3)
        return "weapon level " + std::to_string(area->weaponLevel) + " outside 1..3";
    if (area->coinsCollected < 0) return "coins collected " + std::to_string(area->coinsCollected) + " below 0";
    const std::pair<const char*, const ae::Array*> lists[] = {
        {"sceneNodes", area->sceneNodes},     {"shootables", area->shootables}, {"balloonHazards", area->balloonHazards},
        {"playerShots", area->playerShots},   {"pickups", area->pickups},       {"blastables", area->blastables},
    };
    for (const auto& [name, list] : lists)
        if (std::string why = strayMember(area, name, list); !why.empty()) return why;
    return {};
}

} // namespace

std::string checkInvariants() {
    // A store without a balance reads as 0 and passes.
    const int coins = ae::KeyValueStore::shared().getInt(keys::Qcoins, 0);
    if (coins < 0) return "coin balance " + std::to_string(coins) + " below 0";
    if (std::string why = checkArea(runningArea()); !why.empty()) return why;
    return checkArea(outgoingArea());
}

} // namespace aerostat::headless
