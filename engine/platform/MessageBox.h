#pragma once
// Message boxes: show returns at once.  While a box shows no touch, key or tilt reaches the game
// (asked from the input step, the rest of that frame's input is dropped at once); a second box
// waits until the first closes.  Confirming posts the handler registered for the
// box's title exactly once, through the posted-task queue; declining posts nothing, and a box of
// a title without a handler calls nothing.  Each box is traced (msgbox "TITLE" "TEXT") when it
// comes on screen.  Where the platform shows boxes itself (the phone shell's modal dialog), a
// presenter takes each box as it is asked and the engine keeps none: nothing is blocked beyond the
// rest of the frame that asked, and the answer comes back through the platform's own calls.
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace ae {

struct MessageBoxRequest {
    std::string text;
    std::string title;
};

class MessageBoxService {
public:
    static MessageBoxService& instance();

    void show(const std::string& text, const std::string& title);
    bool showing() const;
    // The box on screen (valid while showing()).
    const MessageBoxRequest& current() const;
    std::size_t waiting() const;
    // The player's answer to the box on screen; both do nothing when no box shows.
    void confirm();
    void decline();

    // The callback that confirming a box of this title leads to (the shell's natives).
    void setConfirmHandler(const std::string& title, std::function<void()> handler);
    // Hands every box from now on to `presenter` (null: the engine holds them again).
    void setPresenter(std::function<void(const MessageBoxRequest&)> presenter);
    // Closes every box and forgets the handlers and the presenter.
    void reset();

private:
    MessageBoxService();
    void close();
    std::deque<MessageBoxRequest> boxes_;
    std::unordered_map<std::string, std::function<void()>> handlers_;
    std::function<void(const MessageBoxRequest&)> presenter_;
};

// The engine call the game makes: message box (text, title).
void messageBox(const std::string& text, const std::string& title);

} // namespace ae
