// The desktop program on a real display (Xvfb): the main window with an operational window open,
// and with a planning window opened from the shipped sample record, their reports shown by the
// web view. The operational screenshot is kept in the build folder, the planning one in a
// temporary folder.
#include "analysis/checked_form.h"
#include "analysis/chi_form1.h"
#include "desktop_world.h"
#include "english/edition_en.h"
#include "planning/chi_form2.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/help.h"
#include "platform/report_view.h"
#include "shell/about_box.h"
#include "shell/cho_form.h"
#include "shell/edition_zh.h"
#include "shell/main_form.h"
#include "shell/start_form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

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

// Saves the part of the screen a dialog or window covers and checks that it shows something: a
// dialog is mostly its background colour, but a blank capture is one colour or hardly more.
void ExpectAreaDrawn(const QString &name, const QWidget &widget) {
  const QRect area = widget.isWindow() ? widget.frameGeometry()
                                       : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                          .toImage();
  QDir().mkpath(SCREENSHOT_DIR);
  const QString file = QString(SCREENSHOT_DIR) + "/" + name + ".png";
  ASSERT_TRUE(shot.save(file));
  std::cout << "screenshot: " << file.toStdString() << "\n";
  const auto [mostFrequent, colours] = ColourSpread(shot);
  EXPECT_LT(mostFrequent, 0.97) << name.toStdString() << ": nearly one colour";
  EXPECT_GT(colours, 16) << name.toStdString() << ": shows hardly anything";
}

// The program of an edition on the display, with a fresh home and the installed share folder.
class Screenshot : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
    const QString share = QString(SHARE_DIR) + "/" + edition.id;
    help = std::make_unique<platform::HelpPages>(dialogs, share + "/help", "", "");
    Services services{
        dialogs,
        *help,
        display,
        platform::Paths(home.path() + "/data", home.path() + "/cache", {share}, share),
        platform::MakeWebReportView,
        MakeProjectWindow};
    main = std::make_unique<TMainForm>(edition, services);
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }
  void TearDown() override {
    // The windows go before the services they use.
    main.reset();
  }

  // Saves the screen as name in folder and checks that it shows something.
  void ExpectDrawn(const QString &folder, const QString &name) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QDir().mkpath(folder);
    const QString file = folder + "/" + name;
    ASSERT_TRUE(shot.save(file));
    std::cout << "screenshot: " << file.toStdString() << "\n";
    const auto [mostFrequent, colours] = ColourSpread(shot);
    EXPECT_LT(mostFrequent, 0.9) << "the screen is nearly one colour";
    EXPECT_GT(colours, 16) << "the screen shows hardly anything";
  }

  const Edition edition = GetParam() ? MakeEnglishEdition() : MakeChineseEdition();
  QTemporaryDir home;
  platform::ScriptedDialogs dialogs;
  std::unique_ptr<platform::HelpPages> help;
  platform::ScreenDisplayMode display;
  std::unique_ptr<TMainForm> main;
};

} // namespace

TEST_P(Screenshot, MainWindowWithAnOperationalWindowIsDrawn) {
  main->CreateAnalysisWindow();
  QTest::qWait(2000); // let the web view draw its page
  EXPECT_TRUE(dialogs.Events().empty()) << "no box at start or at creation";
  ExpectDrawn(SCREENSHOT_DIR, edition.id + ".png");
}

TEST_P(Screenshot, PlanningWindowFromTheSampleRecordIsDrawn) {
  const QString sample = main->AppDataFilePath("PlanningSample.RQF");
  ASSERT_TRUE(QFile::exists(sample)) << "the data folder is seeded with the sample record";
  ASSERT_TRUE(main->OpenProjectFile(sample));
  auto *window = dynamic_cast<TChiForm2 *>(main->ActiveChild());
  ASSERT_TRUE(window);
  QTest::qWait(2000);
  EXPECT_TRUE(dialogs.Events().empty()) << "no box at start or at creation";
  EXPECT_EQ(window->lab_widone->text(), "4");
  QTemporaryDir shots(QDir::tempPath() + "/planning-screenshot-XXXXXX");
  shots.setAutoRemove(false);
  ExpectDrawn(shots.path(), edition.id + "-planning.png");
}

// The start dialog, the analysis-kind dialog, a planning-and-design window, the data-check
// window and the about box, each on the screen as the user sees it.
TEST(Screenshots, DialogsAndWindowsAreDrawn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  DesktopWorld world(MakeChineseEdition());
  world.reportViews = platform::MakeWebReportView;
  TMainForm &main = world.Start();
  main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

  auto shoot = [](const QString &name) {
    return [name](QWidget &dialog) {
      QTest::qWait(500);
      ExpectAreaDrawn(name, dialog);
      dialog.close();
    };
  };
  DesktopWorld::WhenModal("StartForm", shoot("start_dialog"));
  main.ShowStartDialog();
  DesktopWorld::WhenModal("ChoForm", shoot("analysis_kind_dialog"));
  main.FileNew();

  TChiForm1 &design = world.NewPlanningDesignWindow();
  QTest::qWait(500);
  ExpectAreaDrawn("planning_design_window", design);

  TChiForm &window = world.NewWindow();
  window.DataChecked->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.CheckedForm));
  QTest::qWait(2000); // let the web view draw its page
  ExpectAreaDrawn("data_check_window", *main.CheckedForm);
  main.CheckedForm->close();

  DesktopWorld::WhenModal("AboutBox", shoot("about_box"));
  window.HAbout->trigger();
}

INSTANTIATE_TEST_SUITE_P(Editions, Screenshot, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });
