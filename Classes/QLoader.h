#pragma once
// The splash: the game's logo, the second logo, then the maker's logo with its mascot and jingle.
// A fixed timeline from onEnter; after 15.7 s it cuts to OFLoader.
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class QLoader : public ae::Layer {
public:
    static QLoader* create();
    static ae::Scene* scene();
    ~QLoader() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    const char* className() const override { return "QLoader"; }

    // Timeline callbacks.
    void qorBGMusic();
    void qor1();
    void next(ae::Node* node);

    ae::WeakRef<ae::Sprite> gameLogo;
    ae::WeakRef<ae::Sprite> secondLogo;
    ae::WeakRef<ae::Sprite> makerLogo;
    ae::WeakRef<ae::Sprite> mascot;

    // The mascot's animation: frames "qor%d.png" from the first to the last, 0.05 s each.
    static constexpr int kMascotFirstFrame = 20;
    static constexpr int kMascotLastFrame = 126;
    static constexpr float kMascotFrameDelay = 0.05f;

private:
    QLoader() = default;
};
