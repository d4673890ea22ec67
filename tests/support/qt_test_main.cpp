// Entry of the desktop tests: an application object on the offscreen platform (unless the test
// is run on a real display), then the tests.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  testing::InitGoogleTest(&argc, argv);
  platform::Application app(argc, argv);
  return RUN_ALL_TESTS();
}
