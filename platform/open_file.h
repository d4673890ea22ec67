#pragma once
// Opening a file with the program the desktop associates with it, as a double-click in a file
// manager does. The path is handed over as a file address, never through a shell.

class QString;

namespace platform {

// False when the desktop has no program for it.
bool OpenWithDesktop(const QString &path);

} // namespace platform
