/*
 * Reads the display mode as the pixel size of the primary screen, or an empty size when there is
 * none.
 */
#include "platform/display_mode.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QSize ScreenDisplayMode::Current() const {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize();
}

} // namespace platform
