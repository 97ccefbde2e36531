/*
 * Keeps message boxes in a queue whose front is the one on screen, or passes each straight to a
 * presenter if one is set. A queue that is not empty blocks input through the test registered with
 * Director. Both answers end in close, which brings up the next box.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/TaskQueue.h"
#include "engine/base/Trace.h"
#include "engine/input/Input.h"
#include "engine/scene/Director.h"

namespace ae {
namespace {
void traceShown(const MessageBoxRequest& box) {
    trace("msgbox", Trace::quote(box.title) + " " + Trace::quote(box.text));
}
} // namespace

MessageBoxService& MessageBoxService::instance() {
    static MessageBoxService s;
    return s;
}

MessageBoxService::MessageBoxService() {
    Director::instance().addInputBlocker([this] { return showing(); });
}

void MessageBoxService::show(const std::string& text, const std::string& title) {
    // Needed before either path: a box given to the presenter never makes showing() true, so only
    // this call stops the rest of the frame's input.
    Input::instance().holdRestOfFrame();
    if (presenter_) {
        const MessageBoxRequest box{text, title};
        traceShown(box);
        presenter_(box);
        return;
    }
    boxes_.push_back({text, title});
    // Only a box that enters an empty queue is on screen now; close traces the others when their
    // turn comes.
    if (boxes_.size() == 1) traceShown(boxes_.front());
}

bool MessageBoxService::showing() const { return !boxes_.empty(); }

const MessageBoxRequest& MessageBoxService::current() const {
    static const MessageBoxRequest none;
    return boxes_.empty() ? none : boxes_.front();
}

std::size_t MessageBoxService::waiting() const { return boxes_.empty() ? 0 : boxes_.size() - 1; }

void MessageBoxService::confirm() {
    if (boxes_.empty()) return;
    // The title belongs to the front box, so the handler is looked up before close pops it.
    if (auto it = handlers_.find(boxes_.front().title); it != handlers_.end() && it->second)
        TaskQueue::instance().post(it->second);
    close();
}

void MessageBoxService::decline() {
    if (boxes_.empty()) return;
    close();
}

// Callers check for an empty queue first, since pop_front needs an element.
void MessageBoxService::close() {
    boxes_.pop_front();
    if (!boxes_.empty()) traceShown(boxes_.front());
}

void MessageBoxService::setConfirmHandler(const std::string& title, std::function<void()> handler) {
    handlers_[title] = std::move(handler);
}

void MessageBoxService::setPresenter(std::function<void(const MessageBoxRequest&)> presenter) {
    presenter_ = std::move(presenter);
}

// Dropped boxes count as unanswered: no handler is posted. The input blocker stays registered.
void MessageBoxService::reset() {
    boxes_.clear();
    handlers_.clear();
    presenter_ = nullptr;
}

void messageBox(const std::string& text, const std::string& title) { MessageBoxService::instance().show(text, title); }

} // namespace ae
