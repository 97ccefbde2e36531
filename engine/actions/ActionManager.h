#pragma once
// Steps every running action once a frame, in the global order in which the actions were run,
// whatever node they run on; so calls queued on different nodes run in the order they were queued.
#include "engine/scene/Node.h"

#include <cstdint>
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
    bool isRunning(ActionHandle h) const { return find(h.id) != nullptr; }
    std::size_t runningCount() const { return running_; }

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
    // The live entry of an id, or null.
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    void finish(Entry& e);
    void compact();

    // In the order the actions were run, which is also the order of their ids: an id is found by
    // bisection.  Finished entries keep their places until the end of the next step.
    std::vector<Entry> entries_;
    std::size_t running_ = 0;
    std::size_t firstFinished_ = 0; // no finished entry before this index
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    bool needCompact_ = false;
};

} // namespace ae
