#include "Classes/Area3Scene.h"

Area3Scene* Area3Scene::create() { return adopt(new Area3Scene()); }

ae::Scene* Area3Scene::scene() { return wrap(create()); }
