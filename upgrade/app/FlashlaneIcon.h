#pragma once
// Flashlane's program icon for its windows: the title bar, the task bar and the About box.

#include <QIcon>

// Only the sizes title bars and task lists draw it at (16 to 64 pixels). The window system
// gets every size of a window's icon in one request, and one of 256 pixels alone is larger
// than a request may be: the window would have no icon at all. Launchers that want it larger
// take the installed icon the desktop entry names.
QIcon FlashlaneIcon();
