#pragma once
// What the JNI exports do, callable without a Java VM (tests drive the frames at chosen times).
#include <cstdint>

namespace native {

// The surface was created: the first time starts the game, later only restores GL state.
void init(int width, int height);
// Steps the frames that real time at `nowNs` asks for (at most four; a larger backlog is
// dropped).  There is no GL drawing behind the phone's view here, so nothing is drawn after them.
void render(std::int64_t nowNs);
// Forgets the clock; the next render starts it.
void startFrameClock();
// The shell's life-cycle events, run at once on the calling thread.
void pause();
void resume(std::int64_t nowNs);

} // namespace native
