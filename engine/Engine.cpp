#include "engine/Engine.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLRestore.h"
#include "engine/platform/GLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Notification.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFormats.h"

namespace ae {

void resetEngine() {
    // Scenes first, so that the sprites let go of their frames before the caches empty.
    Director::instance().reset();
    SpriteFrameCache::instance().clear();
    SpriteFrameCache::instance().setStrict(false);
    TextureCache::instance().reset();
    AudioEngine::instance().reset();
    MessageBoxService::instance().reset();
    NotificationCenter::instance().reset();
    GLRestore::reset();
    GLView::shared().reset();
    TextureFormats::reset();
    FileUtils::reset();
    AutoreleasePool::drain();
}

} // namespace ae
