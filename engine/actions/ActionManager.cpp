#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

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
    entries_.push_back({action, target, id, -1, frame_, true});
    ++running_;
    target->noteActionAdded(id);
    return ActionHandle{id};
}

const ActionManager::Entry* ActionManager::find(std::uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id && it->live ? &*it : nullptr;
}

ActionManager::Entry* ActionManager::find(std::uint64_t id) {
    return const_cast<Entry*>(static_cast<const ActionManager*>(this)->find(id));
}

void ActionManager::finish(Entry& e) {
    if (!e.live) return;
    e.live = false;
    --running_;
    e.target->noteActionRemoved();
    const auto index = static_cast<std::size_t>(&e - entries_.data());
    if (!needCompact_ || index < firstFinished_) firstFinished_ = index;
    needCompact_ = true; // entries keep their places until the end of the next step
}

void ActionManager::stop(ActionHandle h) {
    if (h.id == 0) return;
    if (Entry* e = find(h.id)) finish(*e);
}

void ActionManager::removeAllFor(Node* target) {
    // The node counts its running actions and knows an id no later than its first: the walk
    // starts there and ends at its last one.
    int left = target->runningActionCount();
    if (left == 0) return;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), target->firstActionId(),
                               [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
    for (; left > 0 && it != entries_.end(); ++it)
        if (it->live && it->target == target) {
            finish(*it);
            --left;
        }
}

void ActionManager::step() {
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
    if (needCompact_) compact();
}

void ActionManager::compact() {
    needCompact_ = false;
    // Closes the gaps in place, keeping the order.  The finished entries' references are handed
    // to the pool, never dropped here: a release may destroy a node, whose destructor asks us to
    // stop its (already finished) actions while the entries are being moved.
    auto out = entries_.begin() + static_cast<std::ptrdiff_t>(firstFinished_);
    for (auto in = out; in != entries_.end(); ++in) {
        if (in->live) {
            *out++ = *in;
        } else {
            in->action->releaseLater();
            in->target->releaseLater();
        }
    }
    entries_.erase(out, entries_.end());
    firstFinished_ = entries_.size();
}

void ActionManager::clear() {
    for (auto& e : entries_) {
        if (e.live) {
            e.live = false;
            e.target->noteActionRemoved();
        }
    }
    running_ = 0;
    firstFinished_ = 0;
    compact();
}

} // namespace ae
