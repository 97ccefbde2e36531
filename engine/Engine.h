#pragma once
// Everything the game uses of the engine.
#include "engine/actions/ActionManager.h"
#include "engine/actions/Composites.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/TaskQueue.h"
#include "engine/base/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLRestore.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Notification.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

namespace ae {

// A fresh engine: the director's reset, then the caches emptied, the audio silenced, message boxes
// closed and the platform records forgotten (tests, and between runs in one process).
void resetEngine();

} // namespace ae
