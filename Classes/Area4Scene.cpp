#include "Classes/Area4Scene.h"

Area4Scene* Area4Scene::create() { return adopt(new Area4Scene()); }

ae::Scene* Area4Scene::scene() { return wrap(create()); }
