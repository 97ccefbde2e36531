/*
 * Keeps one pending question as a condition and an action, and tests it from a callback on the
 * asking scene.
 */
#include "Classes/DialogPoll.h"

#include "engine/scene/Node.h"

void DialogPoll::start(ae::Node* scene, const std::string& key, Condition answered, Apply apply) {
    // Settles the old question before its fields are overwritten below.
    stop();
    if (!scene) return;
    scene_ = scene;
    key_ = key;
    answered_ = std::move(answered);
    apply_ = std::move(apply);
    // The callback holds this poll's address, so the poll must outlive it.
    scene_->schedule(key_, [this](float) { check(); });
}

void DialogPoll::stop() {
    check();
    unschedule();
}

bool DialogPoll::check() {
    if (!running() || !answered_ || !answered_()) return false;
    unschedule();
    // Moved out first: applying may start the next question on this poll.
    Apply apply = std::move(apply_);
    apply_ = nullptr;
    answered_ = nullptr;
    if (apply) apply();
    return true;
}

bool DialogPoll::running() const { return scene_ && scene_->isScheduled(key_); }

void DialogPoll::unschedule() {
    if (scene_) scene_->unschedule(key_);
}
