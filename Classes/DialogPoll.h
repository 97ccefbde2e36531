#pragma once
// Watches the store every frame for the answer to a confirmation question, on the scene that
// asked.  When the answer is there the poll applies it (the scene charges its price) and stops
// itself, so a question is charged at most once.  A declined question leaves the poll running
// until the scene exits or asks again.
//
// A poll is never dropped unseen: before a new question (or stop) replaces a running poll, that
// poll checks once more, so an answer that arrived earlier in the same frame is still charged.
// The callbacks should therefore carry their question's own price, not read a field that the
// next question overwrites.
#include <functional>
#include <string>

namespace ae {
class Node;
}

class DialogPoll {
public:
    using Condition = std::function<bool()>;
    using Apply = std::function<void()>;

    // Polls every frame on `scene` as the per-frame callback `key`.
    void start(ae::Node* scene, const std::string& key, Condition answered, Apply apply);
    // Checks once more, then stops.
    void stop();
    // One check: when the answer is there, stops and applies it.  True when it applied.
    bool check();
    bool running() const;

private:
    void unschedule();

    ae::Node* scene_ = nullptr;
    std::string key_;
    Condition answered_;
    Apply apply_;
};
