#pragma once
// Steps every running action once a frame, in the global order in which the actions were run,
// whatever node they run on; so calls queued on different nodes run in the order they were queued.
#include "engine/scene/Node.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ae {

class Action;

class ActionManager {
public:
    static ActionManager& instance();

    ActionHandle run(Action* action, Node* target);
    // Does nothing for a null handle or one whose action has finished or was stopped.
    void stop(ActionHandle h);
    void removeAllFor(Node* target);
    bool isRunning(ActionHandle h) const { return byId_.count(h.id) != 0; }
    std::size_t runningCount() const { return byId_.size(); }

    // The frame now running: actions run in it get their first step in the next frame.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    // The action step of one frame.
    void step();
    // Drops everything (tests and shutdown).
    void clear();

private:
    struct Entry {
        Action* action;
        Node* target;
        std::uint64_t id;
        long frames; // steps since the first; -1 before the first
        std::uint64_t bornFrame;
        bool live;
    };
    void finish(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::size_t> byId_; // id -> index in entries_
    std::uint64_t nextId_ = 1;
    bool stepping_ = false;
    std::uint64_t frame_ = 0;
    bool needCompact_ = false;
};

} // namespace ae
