#include "tools/desktop/Launch.h"

#include "engine/Engine.h"

namespace aerostat::desktop {

// Until the game's application object is in the build, a plain scene keeps the window going.
void launch(const tools::PlayerOptions&) {
    auto* scene = ae::Scene::create();
    scene->addChild(ae::LayerGradient::create({20, 40, 90, 255}, {120, 170, 230, 255}));
    ae::Director::instance().runWithScene(scene);
}

void surfaceLost() {}

} // namespace aerostat::desktop
