#include "Classes/Area2Scene.h"

Area2Scene* Area2Scene::create() { return adopt(new Area2Scene()); }

ae::Scene* Area2Scene::scene() { return wrap(create()); }
