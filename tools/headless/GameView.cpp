/*
 * Finds the area layers and the menu items that would take a tap by reading the scene tree from
 * the director's scenes down. Both area lookups share one cached answer. The tap list and the tap
 * test use the same centre computation, so a listed point is the one that was tested.
 */
#include "tools/headless/GameView.h"

#include "Classes/AreaScene.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Menu.h"

namespace aerostat::headless {
namespace {

AreaScene* areaOf(ae::Scene* scene) {
    if (!scene || scene->children().empty()) return nullptr;
    // Asked several times a frame about the same layer: the answer is kept for as long as that
    // very node (alive, by a weak handle) heads the scene.
    static ae::WeakRef<ae::Node> lastFront;
    static AreaScene* lastArea = nullptr;
    ae::Node* front = scene->children().front();
    // The running and the outgoing scene share this single slot. Alternating between them during a
    // fade only repeats the cast, since the node is compared before the kept answer is used.
    if (lastFront.get() != front) {
        lastFront = ae::WeakRef<ae::Node>(front);
        lastArea = dynamic_cast<AreaScene*>(front);
    }
    return lastArea;
}

void collect(ae::Node* node, std::vector<TapTarget>& out) {
    // A hidden node hides its whole subtree, so the walk stops here.
    if (!node->isVisible()) return;
    if (auto* menu = dynamic_cast<ae::Menu*>(node)) {
        for (ae::MenuItem* item : menu->items())
            if (takesTap(menu, item)) out.push_back({itemCentre(menu, item), menu, item});
        return;
    }
    for (ae::Node* child : node->children()) collect(child, out);
}

} // namespace

std::string sceneName() {
    ae::Scene* s = ae::Director::instance().runningScene();
    return s ? s->layerName() : std::string();
}

AreaScene* runningArea() { return areaOf(ae::Director::instance().runningScene()); }
AreaScene* outgoingArea() { return areaOf(ae::Director::instance().outgoingScene()); }

ae::Vec2 itemCentre(const ae::Menu* menu, const ae::MenuItem* item) {
    const ae::Rect r = item->rect();
    return menu->convertToWorldSpace({r.midX(), r.midY()});
}

bool takesTap(const ae::Menu* menu, const ae::MenuItem* item) {
    if (!menu || !item || !menu->isRunning() || !menu->isEnabled() || !menu->isVisibleInTree()) return false;
    if (!item->isVisible() || !item->isEnabled()) return false;
    // A tap outside the screen never reaches anything.
    const ae::Vec2 p = itemCentre(menu, item);
    // The edges count as on screen: a centre at x 480 passes, one at 481 does not.
    return p.x >= 0 && p.x <= 480 && p.y >= 0 && p.y <= 320;
}

std::vector<TapTarget> tapTargets(ae::Node* root) {
    std::vector<TapTarget> out;
    if (!root) root = ae::Director::instance().runningScene();
    if (root) collect(root, out);
    return out;
}

} // namespace aerostat::headless
