#pragma once
// What the JNI exports do, callable without a Java VM (tests drive the frames at chosen times and
// put a recorder in the shell's place).
#include "platform/Shell.h"

#include <cstdint>

namespace native {

// The surface was created: the first time applies the paths the shell named and starts the game,
// later only restores GL state.  Every time, touches are scaled by the size given.
void init(int width, int height);
// The call-ups go to `shell` from now on: the sounds, and the message boxes, which the engine then
// no longer holds itself.  The shell must outlive the game.
void connect(Shell& shell);
// Steps the frames that real time at `nowNs` asks for (at most four; a larger backlog is
// dropped), then has the painter draw the picture.  Before the game started and after the
// director ended it does nothing.
void render(std::int64_t nowNs);

// What draws the picture into the GL context current on the render thread: the phone library's
// renderer.  The players that share these natives draw on their own, so they have none.
class Painter {
public:
    virtual ~Painter() = default;
    // The surface was created: the context current now is a new one (the first, or one that
    // replaced the last), before the game's launch or the restore steps.
    virtual void contextReplaced() = 0;
    // One picture of the view of `width` x `height` pixels (unless the surface tells its size).
    virtual void draw(int width, int height) = 0;
};
// Null: nothing is drawn.
void setPainter(Painter* painter);
Painter* painter();
// Forgets the clock; the next render starts it.
void startFrameClock();
// The shell's life-cycle events, run at once on the calling thread.
void pause();
void resume(std::int64_t nowNs);

} // namespace native
