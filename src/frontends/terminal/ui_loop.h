// The UI thread's loop: keys from the terminal into the game, the game's
// screen onto the terminal, Ctrl+Z and signals turned into a suspend, a
// resize or a close. It sleeps in poll() until a key, a signal or news from
// the game thread arrives; while the game runs it also wakes once a frame, and
// while a typed answer is read, once per blink of the cursor. Keys typed while
// the terminal is too small to show the screen wait until it can be seen.
// While the terminal is the shell's (suspended, or continued in the
// background), it neither draws nor reads keys, and only watches whether the
// terminal is gone.
#pragma once

#include "frontends/terminal/terminal_session.h"
#include "platform/platform.h"
#include "platform/ui_thread_frontend.h"

namespace noughts {

// Returns once the game thread has called frontend.ProgramEnded(); true when
// the terminal went away meanwhile (a hang-up).
bool RunUiLoop(TerminalSession& session, UiThreadFrontend& frontend, Platform& platform);

}  // namespace noughts
