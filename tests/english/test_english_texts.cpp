// Read as a user of the English edition reads it: every window and dialog, and every failure box
// this program raises, shows no Chinese but the texts that the edition keeps in Chinese.
#include "platform/radio_group.h"
#include "simulation_desk.h"
#include "texts/text_set.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The texts the English edition keeps in Chinese, by the keys of its text set. Hints (tool tips
// and the long part in the status line) are not read at all: most of them stay Chinese. Nor are
// the planning window's own texts: the whole window keeps its Chinese form and texts.
const char *const kKeptInChinese[] = {
    "ChiForm2.",                 // the planning window's menus, which the frame shows
    "ChiForm.gbox_result.",      // the results summary group, hidden in the English forms
    "ChiForm.Label30.",          // the own phase-count caption has no English text
    "ChiForm1.Label30.",         // nor has the planning-and-design window's
    "ChiForm.lab_delay",         // the delay bands keep the full-width signs of the forms
    "msg.NoPlanningDesignTable", // the file messages stay Chinese
    "msg.SaveAsNotice",          // its English text ends in a full-width exclamation mark
};

bool IsCjk(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) ||
         (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

bool HasCjk(const QString &text) { return std::any_of(text.begin(), text.end(), IsCjk); }

// The texts of the set that the edition keeps in Chinese, longest first.
QStringList KeptTexts(const TextSet &texts) {
  QStringList kept;
  for (const QString &key : texts.Keys())
    for (const char *prefix : kKeptInChinese)
      if (key.startsWith(prefix))
        kept += texts.Get(key).split(u'\n');
  std::sort(kept.begin(), kept.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
  return kept;
}

// Whether a widget shows on its window: it and its parents up to the window are not hidden, but
// for the pages of tabs and stacks, which the user can bring up.
bool Shown(const QWidget *widget, const QWidget *window) {
  for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
    if ((w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget())) ||
        qobject_cast<const TChiForm2 *>(w))
      return false;
  return true;
}

void AddMenu(const QList<QAction *> &actions, QStringList &texts) {
  for (const QAction *action : actions) {
    if (!action->isVisible())
      continue;
    texts += action->text();
    if (action->menu())
      AddMenu(action->menu()->actions(), texts);
  }
}

// The texts a window shows: its title, captions, items, edit texts and menus.
QStringList ShownTexts(QWidget &window) {
  QStringList texts{window.windowTitle()};
  QList<QWidget *> widgets = window.findChildren<QWidget *>();
  widgets.prepend(&window);
  for (QWidget *w : widgets) {
    if (!Shown(w, &window))
      continue;
    if (auto *label = qobject_cast<QLabel *>(w))
      texts += label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
      texts += button->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
      texts += edit->text();
    else if (auto *memo = qobject_cast<QTextEdit *>(w))
      texts += memo->toPlainText();
    else if (auto *combo = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < combo->count(); ++i)
        texts += combo->itemText(i);
    else if (auto *tabs = qobject_cast<QTabBar *>(w))
      for (int i = 0; i < tabs->count(); ++i)
        texts += tabs->tabText(i);
    else if (auto *bar = qobject_cast<QMenuBar *>(w))
      AddMenu(bar->actions(), texts);
    if (auto *group = qobject_cast<QGroupBox *>(w))
      texts += group->title();
  }
  return texts;
}

class EnglishTexts : public testing::Test, public SimulationDesk {
public:
  EnglishTexts() : SimulationDesk(true, DATA_DIR "/en"), kept(KeptTexts(world.edition.texts)) {}

  // Every text free of Chinese once the kept texts are taken out, and no key shown for a text.
  void ExpectEnglish(const QStringList &texts, const QString &where) {
    for (const QString &text : texts) {
      QString rest = text;
      for (const QString &k : kept)
        if (!k.isEmpty())
          rest.remove(k);
      EXPECT_FALSE(HasCjk(rest)) << where.toStdString() << ": " << text.toStdString();
      EXPECT_FALSE(text.contains("msg.")) << where.toStdString() << ": " << text.toStdString();
    }
  }
  void ExpectEnglishWindow(QWidget &window, const QString &where) {
    ExpectEnglish(ShownTexts(window), where);
    ExpectEnglish(ShownTexts(world.main()), where + " (main window)");
  }
  // The boxes shown since the last check, text and caption.
  void ExpectEnglishBoxes(const QString &where, size_t atLeast = 1) {
    const auto boxes = world.dialogs.Boxes();
    EXPECT_GE(boxes.size(), atLeast) << where.toStdString();
    for (const auto &box : boxes)
      ExpectEnglish({box.text, box.caption}, where);
    world.dialogs.Clear();
  }
  void ExpectEnglishDialog(const QString &name, const std::function<void()> &show) {
    bool seen = false;
    DesktopWorld::WhenModal(name, [&](QWidget &dialog) {
      ExpectEnglish(ShownTexts(dialog), name);
      seen = true;
      dialog.close();
    });
    show();
    EXPECT_TRUE(seen) << name.toStdString();
  }

  QStringList kept;
};

TEST_F(EnglishTexts, EveryWindowAndDialogShowsEnglish) {
  TChiForm &operational = Open(0);
  for (int type : {0, 1, 2}) {
    operational.radgro_analysis->SetItemIndex(type);
    ExpectEnglishWindow(operational, QString("operational window, type %1").arg(type));
  }
  TChiForm1 &design = world.NewPlanningDesignWindow();
  for (int type : {0, 1, 2}) {
    design.radgro_analysis->SetItemIndex(type);
    ExpectEnglishWindow(design, QString("planning-and-design window, type %1").arg(type));
  }
  world.NewPlanningWindow();
  ExpectEnglishBoxes("planning window: the short table file RQFsf.ini");
  ExpectEnglish(ShownTexts(world.main()), "planning window's frame");

  ExpectEnglishDialog("StartForm", [&] { world.main().ShowStartDialog(); });
  ExpectEnglishDialog("ChoForm", [&] { world.main().FileNew(); });
  ExpectEnglishDialog("AboutBox", [&] { world.main().ShowAboutBox(); });
  EXPECT_EQ(world.edition.texts.MissingKeys(), QStringList());
}

TEST_F(EnglishTexts, EveryFailureBoxShowsEnglish) {
  TChiForm &w = Open(1);
  world.dialogs.ScriptFile(world.UserDataFolder() + "/no/such/folder/project.RQF");
  world.main().FileSaveAs(w);
  ExpectEnglishBoxes("save failed", 2);

  world.dialogs.ScriptFile(world.UserDataFolder() + "/no/such/folder/report.htm");
  world.main().FileOutItemClick();
  ExpectEnglishBoxes("export failed");

  QFile::remove(DataFile("komb.exe"));
  w.SExe->trigger();
  ExpectEnglishBoxes("program not started");

  InstallEngine("", "", 3);
  w.SExe->trigger();
  ExpectEnglishBoxes("no results");

  w.edt_phf->setFocus();
  w.edt_phf->selectAll();
  QTest::keyClicks(w.edt_phf, ".");
  QTest::keyClick(w.edt_phf, Qt::Key_Return);
  ExpectEnglishBoxes("not a number");

  // A run refused before the engine starts, and a report page that cannot be written.
  w.edt_percent_left->setText("abc");
  w.SExe->trigger();
  ExpectEnglishBoxes("input refused");
  ASSERT_TRUE(QFile::remove(w.ReportFile));
  ASSERT_TRUE(QDir().mkdir(w.ReportFile));
  w.WriteReport();
  ExpectEnglishBoxes("report page not written");

  // Save As onto the project file of another window.
  TChiForm &other = world.NewWindow();
  world.dialogs.ScriptFile(DataFile("other.RQF"));
  world.main().FileSaveAs(other);
  world.dialogs.Clear();
  world.dialogs.ScriptFile(DataFile("other.RQF"));
  world.main().FileSaveAs(w);
  ExpectEnglishBoxes("open in another window", 2);
}

} // namespace
