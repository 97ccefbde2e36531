#include "Classes/MainMenu.h"

MainMenu* MainMenu::create() {
    auto* layer = new MainMenu();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* MainMenu::scene() {
    ae::Scene* scene = ae::Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}
