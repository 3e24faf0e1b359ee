// The state of the keyboard's lock keys as the X server keeps it (its indicators), for the
// status bar's CAP, NUM and SCRL panes. GUI thread.
#pragma once

namespace gui {

enum LockKey : unsigned { LOCK_CAPS = 1, LOCK_NUM = 2, LOCK_SCROLL = 4 };

// The lock keys that are on; 0 where the display is not X11 or has no such indicators.
unsigned LockKeyState();

}  // namespace gui
