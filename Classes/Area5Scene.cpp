#include "Classes/Area5Scene.h"

Area5Scene* Area5Scene::create() { return adopt(new Area5Scene()); }

ae::Scene* Area5Scene::scene() { return wrap(create()); }
