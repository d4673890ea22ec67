#include "platform/open_file.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

void OpenWithDesktop(const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

} // namespace platform
