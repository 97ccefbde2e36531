#pragma once
// The director: the running scene, scene changes and fades, pause, end, and the fixed frame.
// One frame: (1) posted tasks, (2) input, (3) actions, (4) scheduler, (5) scene change or fade
// step, (6) draw, (7) autorelease pool.  Steps (3) and (4) are skipped while paused.
#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ae {

// Carries a scene and a fade: the new scene enters when the fade starts; the old one leaves when
// it ends, after both scenes' actions and callbacks of that frame.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(double duration, Scene* scene, Color3B color = colors::black);
    ~TransitionFade() override;
    Scene* inScene() const { return in_; }
    double duration() const { return duration_; }
    Color3B fadeColor() const { return color_; }
    const char* className() const override { return "TransitionFade"; }

private:
    TransitionFade() = default;
    Scene* in_ = nullptr;
    double duration_ = 0;
    Color3B color_;
};

class Director {
public:
    static Director& instance();
    static Size designSize() { return {480, 320}; }
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    void runWithScene(Scene* s);
    // A plain replace, or a fade when `s` is a TransitionFade.  Takes effect in step (5); asked for
    // while another change is pending or running, it waits for that one.  Asked for from the input
    // step, it drops the rest of that frame's input, which was meant for the scene that leaves.
    void replaceScene(Scene* s);
    Scene* runningScene() const { return running_; }
    // The scene being faded out, while a fade runs.
    Scene* outgoingScene() const { return outgoing_; }
    bool transitionRunning() const { return outgoing_ != nullptr; }
    // 0..1 through the running fade.
    float transitionProgress() const;
    Color3B transitionColor() const { return fadeColor_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Takes effect after the current frame: the running scene leaves, no further frame runs (nor
    // does the rest of this frame's input).
    void end();
    bool hasEnded() const { return ended_; }

    // Runs one frame.  Does nothing once the director has ended.
    void stepFrame();
    // The number of the frame running now (or, between frames, the next one); 0 is the first frame
    // after the launch.
    long frame() const { return frame_; }
    double timeSeconds() const { return static_cast<double>(frame_) * kFrameSeconds; }

    // Input is held back while a transition runs or any blocker says so (message boxes).
    void addInputBlocker(std::function<bool()> blocked) { blockers_.push_back(std::move(blocked)); }
    bool inputBlocked() const;
    void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // Run when the director ends (caches released there).
    void addEndHook(std::function<void()> h) { endHooks_.push_back(std::move(h)); }

    // Records of start-up calls that have no effect here.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    bool hasView() const { return hasView_; }
    void setViewAttached(bool v) { hasView_ = v; }
    void setGLDefaults() { ++glDefaultsSet_; }
    int glDefaultsSetCount() const { return glDefaultsSet_; }

    // Tears everything down to a fresh state (tests, and between runs in one process).
    void reset();

private:
    Director();
    void applySceneChange();
    void finishTransition();
    void exitScene(Scene* s);

    Scene* running_ = nullptr;
    Scene* outgoing_ = nullptr;
    Scene* pending_ = nullptr;
    long fadeEndFrame_ = 0;
    long fadeStartFrame_ = 0;
    Color3B fadeColor_;
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    long frame_ = 0;
    std::vector<std::function<bool()>> blockers_;
    std::function<void()> draw_;
    std::vector<std::function<void()>> endHooks_;
    bool displayStats_ = true;
    double animationInterval_ = kFrameSeconds;
    bool hasView_ = false;
    int glDefaultsSet_ = 0;
};

// Frames needed to reach d seconds: the first n with n/60 >= d - 1e-6.
long framesFor(double seconds);

} // namespace ae
