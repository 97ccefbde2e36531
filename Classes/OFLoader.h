#pragma once
// The second splash: the maker's logo fades away, then a fade through black into the story.
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class OFLoader : public ae::Layer {
public:
    static OFLoader* create();
    static ae::Scene* scene();
    ~OFLoader() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    const char* className() const override { return "OFLoader"; }

    void start();

    ae::WeakRef<ae::Sprite> makerLogo;

private:
    OFLoader() = default;
};
