#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

namespace ae {

ActionManager& ActionManager::instance() {
    static ActionManager m;
    return m;
}

ActionHandle ActionManager::run(Action* action, Node* target) {
    if (!action || !target) return {};
    action->retain();
    target->retain();
    action->start(target);
    const std::uint64_t id = nextId_++;
    byId_[id] = entries_.size();
    entries_.push_back({action, target, id, -1, frame_, true});
    target->noteActionAdded();
    return ActionHandle{id};
}

void ActionManager::finish(Entry& e) {
    if (!e.live) return;
    e.live = false;
    byId_.erase(e.id);
    e.target->noteActionRemoved();
    needCompact_ = true; // entries keep their places until the end of the next step
}

void ActionManager::stop(ActionHandle h) {
    auto it = byId_.find(h.id);
    if (it == byId_.end()) return;
    finish(entries_[it->second]);
}

void ActionManager::removeAllFor(Node* target) {
    if (target->runningActionCount() == 0) return;
    for (auto& e : entries_)
        if (e.live && e.target == target) finish(e);
}

void ActionManager::step() {
    stepping_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.live || e.bornFrame == frame_) continue;
        Node* t = e.target;
        if (!t->isRunning() || t->actionsPaused()) continue;
        e.frames += 1;
        Action* a = e.action;
        a->update(static_cast<double>(e.frames) / 60.0);
        // `e` may have moved if the callback ran new actions: look it up again.
        Entry& again = entries_[i];
        if (again.live && a->isDone()) finish(again);
    }
    stepping_ = false;
    if (needCompact_) compact();
}

void ActionManager::compact() {
    needCompact_ = false;
    std::vector<Entry> keep;
    keep.reserve(entries_.size());
    std::vector<Entry> dead;
    for (auto& e : entries_) (e.live ? keep : dead).push_back(e);
    entries_.swap(keep);
    byId_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) byId_[entries_[i].id] = i;
    // Released after the bookkeeping is consistent: a release may destroy a node, whose
    // destructor asks us to stop its (already dead) actions.
    for (auto& e : dead) {
        e.action->releaseLater();
        e.target->releaseLater();
    }
}

void ActionManager::clear() {
    for (auto& e : entries_) {
        if (e.live) {
            e.live = false;
            e.target->noteActionRemoved();
        }
    }
    needCompact_ = true;
    compact();
}

} // namespace ae
