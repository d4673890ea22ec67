// The desktop program on a real display (Xvfb): the main window with an operational window open,
// its report shown by the web view. The screenshot is kept in the build folder.
#include "english/edition_en.h"
#include "planning/chi_form2.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/help.h"
#include "platform/report_view.h"
#include "shell/main_form.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Share of the most frequent colour in the picture, and the number of colours.
std::pair<double, int> ColourSpread(const QImage &image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      ++counts[image.pixel(x, y)];
  int most = 0, total = 0;
  for (int n : counts) {
    most = std::max(most, n);
    total += n;
  }
  return {total ? double(most) / total : 1.0, static_cast<int>(counts.size())};
}

class Screenshot : public testing::TestWithParam<bool> {};

} // namespace

TEST_P(Screenshot, MainWindowWithAnOperationalWindowIsDrawn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  const Edition edition = GetParam() ? MakeEnglishEdition() : MakeChineseEdition();
  QTemporaryDir home;
  const QString share = QString(SHARE_DIR) + "/" + edition.id;
  platform::ScriptedDialogs dialogs;
  platform::HelpPages help(dialogs, share + "/help", "", "");
  platform::ScreenDisplayMode display;
  Services services{dialogs,
                    help,
                    display,
                    platform::Paths(home.path() + "/data", home.path() + "/cache", {share}, share),
                    platform::MakeWebReportView,
                    MakeProjectWindow};
  TMainForm main(edition, services);
  main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  main.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  main.FileNew();
  QTest::qWait(2000); // let the web view draw its page
  EXPECT_TRUE(dialogs.Events().empty()) << "no box at start or at creation";

  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  QDir().mkpath(SCREENSHOT_DIR);
  const QString file = QString(SCREENSHOT_DIR) + "/" + edition.id + ".png";
  ASSERT_TRUE(shot.save(file));
  std::cout << "screenshot: " << file.toStdString() << "\n";
  const auto [mostFrequent, colours] = ColourSpread(shot);
  EXPECT_LT(mostFrequent, 0.9) << "the screen is nearly one colour";
  EXPECT_GT(colours, 16) << "the screen shows hardly anything";
}

INSTANTIATE_TEST_SUITE_P(Editions, Screenshot, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });
