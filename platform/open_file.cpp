/*
 * Hands a local path to the desktop's opener as a file URL.
 */
#include "platform/open_file.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool OpenWithDesktop(const QString &path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
