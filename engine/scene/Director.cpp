/*
 * Runs the game frame by frame and owns the scenes on stage. A requested change is only stored in
 * pending_; stepFrame applies it once tasks, input, actions and callbacks are done. A fade keeps
 * the old scene in outgoing_ beside the new one in running_ until its end frame, and a further
 * change waits for that. Each of the three pointers carries one reference, given up when the scene
 * leaves.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/TaskQueue.h"
#include "engine/base/Trace.h"
#include "engine/scene/Scheduler.h"

#include <cmath>
#include <cstdio>

namespace ae {

// The floor is a first guess, and the two loops correct it for rounding either way. For 0.51 s the
// guess is 30, but 30/60 falls short of 0.509999, so the answer is 31; for 0.5 s it stays 30.
long framesFor(double seconds) {
    if (seconds <= 1e-6) return 0;
    long n = static_cast<long>(std::floor(seconds * 60.0));
    while (static_cast<double>(n) / 60.0 < seconds - 1e-6) ++n;
    while (n > 0 && static_cast<double>(n - 1) / 60.0 >= seconds - 1e-6) --n;
    return n;
}

TransitionFade* TransitionFade::create(double d, Scene* scene, Color3B color) {
    if (!scene) return nullptr;
    auto* t = new TransitionFade();
    t->init();
    t->in_ = scene;
    scene->retain();
    t->duration_ = d;
    t->color_ = color;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (in_) in_->release();
}

Director::Director() {
    Trace::instance().setFrameSource([this] { return frame_; });
}

Director& Director::instance() {
    static Director d;
    return d;
}

namespace {
std::string replaceFields(Scene* s) {
    if (auto* t = dynamic_cast<TransitionFade*>(s)) {
        char buf[96];
        const Color3B c = t->fadeColor();
        std::snprintf(buf, sizeof buf, " %s %d %d %d", Trace::floatText(static_cast<float>(t->duration())).c_str(),
                      c.r, c.g, c.b);
        return t->inScene()->layerName() + buf;
    }
    return s->layerName() + " none";
}
} // namespace

void Director::runWithScene(Scene* s) {
    if (!s || running_) return;
    trace("scene-run", s->layerName());
    s->retain();
    running_ = s;
    trace("scene-enter", s->layerName());
    s->onEnter();
}

void Director::replaceScene(Scene* s) {
    if (!s) return;
    trace("scene-replace", replaceFields(s));
    Input::instance().holdRestOfFrame();
    // Retaining before releasing keeps a scene alive when it is asked for again while already
    // pending. The latest request wins; the one it displaces never enters.
    s->retain();
    if (pending_) pending_->release();
    pending_ = s;
}

float Director::transitionProgress() const {
    if (!outgoing_) return 1.0f;
    const long total = fadeEndFrame_ - fadeStartFrame_;
    if (total <= 0) return 1.0f;
    // A 30-frame fade begun at frame 100 gives 15/30 = 0.5 at frame 115.
    return static_cast<float>(frame_ - fadeStartFrame_) / static_cast<float>(total);
}

void Director::pause() {
    trace("director-pause");
    paused_ = true;
}

void Director::resume() {
    trace("director-resume");
    paused_ = false;
}

void Director::end() {
    if (endRequested_) return;
    trace("director-end");
    endRequested_ = true;
    Input::instance().holdRestOfFrame();
}

bool Director::inputBlocked() const {
    if (outgoing_ || ended_) return true;
    for (const auto& b : blockers_)
        if (b()) return true;
    return false;
}

void Director::exitScene(Scene* s) {
    trace("scene-exit", s->layerName());
    if (s->isRunning()) s->onExit();
    s->cleanup();
    s->releaseLater();
}

void Director::finishTransition() {
    Scene* old = outgoing_;
    // Cleared first, so the old scene's exit handlers already see the transition as over.
    outgoing_ = nullptr;
    exitScene(old);
}

void Director::applySceneChange() {
    // Ending a finished fade first lets a waiting change start in this same frame.
    if (outgoing_ && frame_ >= fadeEndFrame_) finishTransition();
    if (outgoing_ || !pending_) return;

    Scene* next = pending_;
    pending_ = nullptr;
    auto* fade = dynamic_cast<TransitionFade*>(next);
    Scene* in = fade ? fade->inScene() : next;
    if (fade) {
        // Releasing the fade below can drop its reference to the scene, so the director takes its
        // own.
        in->retain();
        TouchDispatcher::instance().cancel();
        Scene* old = running_;
        running_ = in;
        const long frames = framesFor(fade->duration());
        // With no old scene, or a duration of zero frames, the swap is immediate. Otherwise the
        // old scene keeps running and is only marked as outgoing: a 0.5 s fade begun at frame 100
        // ends at 130.
        if (old && frames > 0) {
            outgoing_ = old;
            fadeStartFrame_ = frame_;
            fadeEndFrame_ = frame_ + frames;
            fadeColor_ = fade->fadeColor();
            trace("scene-enter", in->layerName());
            in->onEnter();
        } else {
            trace("scene-enter", in->layerName());
            in->onEnter();
            if (old) exitScene(old);
        }
        fade->release();
        return;
    }
    // The reference taken in replaceScene passes to running_, so nothing is retained here. The old
    // scene exits before the new one enters, the reverse of the fade path.
    Scene* old = running_;
    running_ = next;
    if (old) exitScene(old);
    trace("scene-enter", next->layerName());
    next->onEnter();
}

void Director::stepFrame() {
    if (ended_) return;
    const auto tick = static_cast<std::uint64_t>(frame_) + 1; // 0 stands for "before the first frame"
    // Set before tasks and input run, so that a callback scheduled there is stamped with this
    // frame.
    ActionManager::instance().setFrame(tick);
    Scheduler::instance().setFrame(tick);

    TaskQueue::instance().runPending();
    Input::instance().deliver(inputBlocked(), timeSeconds());
    if (!paused_) {
        ActionManager::instance().step();
        Scheduler::instance().step();
    }
    applySceneChange();
    if (draw_) draw_();
    if (endRequested_) {
        if (outgoing_) finishTransition();
        if (running_) {
            exitScene(running_);
            running_ = nullptr;
        }
        if (pending_) {
            pending_->release();
            pending_ = nullptr;
        }
        for (auto& h : endHooks_) h();
        // No action step follows to let go of the stopped actions and the nodes they hold.
        ActionManager::instance().clear();
        ended_ = true;
    }
    AutoreleasePool::drain();
    ++frame_;
}

// Scenes are released at once here, not through releaseLater. Blockers, the draw hook and the end
// hooks stay registered for the next run.
void Director::reset() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_->release();
        outgoing_ = nullptr;
    }
    if (running_) {
        if (running_->isRunning()) running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    ActionManager::instance().clear();
    Scheduler::instance().clear();
    ActionManager::instance().setFrame(0);
    Scheduler::instance().setFrame(0);
    TaskQueue::instance().clear();
    Input::instance().clear();
    TouchDispatcher::instance().clear();
    AutoreleasePool::drain();
    paused_ = false;
    endRequested_ = false;
    ended_ = false;
    frame_ = 0;
    displayStats_ = true;
    animationInterval_ = kFrameSeconds;
    hasView_ = false;
    glDefaultsSet_ = 0;
}

} // namespace ae
