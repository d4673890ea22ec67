#pragma once
// What the analysis windows and the planning window have alike: the analysis-window protocol
// over the project file and the changed state, the frame of the form (the inputs above the
// report view, the status bar below), the project description, the file panel, the quick menu,
// the mode and help menus, and the commands that act the same in each of them.

#include "frame/mdi_child.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <string>

class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class Frame;
class TextSet;

namespace analysis {
struct BasicData;
struct InputOutcome;
struct InputRule;
struct InputUpdate;
struct ProjectRecord;
} // namespace analysis

namespace form_parts {
class BasicDataPanel;
class FilePanel;
} // namespace form_parts

namespace platform {
class PanelStatusBar;
class ReportView;
} // namespace platform

class ProjectWindow : public QWidget, public AnalysisWindow {
  Q_OBJECT
public:
  // The analysis-window protocol.
  QString Caption() const override { return windowTitle(); }
  void SetCaption(const QString &caption) override { setWindowTitle(caption); }
  void SetPromptName(const QString &name) override { PromptName = name; }
  QString ProjectFile() const override { return projectFile_; }
  void SetProjectFile(const QString &path) override { projectFile_ = path; }
  bool IsModified() const override { return isModified_; }
  void SetModified(bool modified) override { isModified_ = modified; }
  platform::ReportView *Report() const override { return CppWeb; }
  void FormActivate() override;
  void Undo() override;

  void MarkModified();
  void SetCopyCutEnabled(bool on);
  // The frame's Paste command follows whether the clipboard holds text.
  void SetPasteEnabled();
  // Rewrites the window's report page from its controls and shows it.
  virtual void WriteReport() = 0;

  // The eight edits of the project description.
  QList<QLineEdit *> BasicDataEdits() const;

  // A key in a numeric input (leaving it counts as Enter): a key in a changed edit marks the
  // window, Enter commits the text, F1 opens the input's help topic in any case.
  void InputKeyDown(QLineEdit &edit, int key);

  // The commands every project window has.
  void BasicDataKeyDown(QLineEdit &edit, int key);
  void DateTimePickerChange();
  void cbo_fastChange();
  void FileListBox1DblClick(const QString &path);
  void btn_hideClick();
  void btn_openfileClick();
  void M_AutoClick();
  void HAboutClick();
  void ShowHelpTopic(int topic);

  QString PromptName;
  QString ReportFile;
  bool AutoMode = true;

  // Controls.
  QSplitter *split_main;
  QScrollArea *sbox_main, *sbox_data;
  platform::ReportView *CppWeb;
  platform::PanelStatusBar *child_SBar;
  form_parts::FilePanel *panel_file;
  QLabel *lab_fast;
  QComboBox *cbo_fast = nullptr;
  QLabel *panel_title;
  form_parts::BasicDataPanel *panel_basdata;
  QLineEdit *edt_anaman, *edt_compan, *edt_anatime, *edt_FD, *edt_junction, *edt_jurisdict,
      *edt_anayear, *edt_prodescript;
  QDateEdit *DateTimePicker;
  QPushButton *btn_hide, *btn_openfile, *btn_com;

  // Menus shown in the main window's menu bar while the window is active.
  QMenu *MMenu, *HMenu;
  QAction *M_Manual, *M_Auto, *HContent, *HIndex, *HAbout;

protected:
  explicit ProjectWindow(Frame &main);

  const TextSet &texts() const;
  // Error boxes: ShowError for the messages that keep their Chinese caption in both editions,
  // ShowFailure for the failures that only this program reports, captioned in the edition's
  // language.
  void ShowError(const QString &text);
  void ShowFailure(const QString &text);
  // The page is named after the time of creation and created empty; when that fails the path is
  // kept all the same, and the window's first report says that the page cannot be written.
  void FixReportFile();
  // Writes `page` to the report file and shows it. A page that cannot be written is reported in
  // the error box naming the file, and the view says so instead of showing an older page as if
  // it were current.
  void ShowReportPage(const std::string &page);
  // Clicking into an edit that can take the focus sets Paste from the clipboard and Copy and Cut
  // from the edit's selection.
  void ApplyEditMenuRule(QLineEdit *edit);

  // Whether closing asks to save: the window is marked changed, or an edit of the project
  // description was typed in since the window was opened or saved.
  virtual bool HasUnsavedChanges() const;
  void closeEvent(QCloseEvent *event) override;

  // The form: the left column and the data area side by side in a scroll box above the report
  // view, the status bar below with panel 0 `statusPanelWidth` wide, then the mode and help
  // menus.
  void BuildForm(int statusPanelWidth);
  virtual QWidget *BuildLeftColumn() = 0;
  // The data area: the title, the project description and the button that shows it again, then
  // from row 3 on the groups of the window.
  QWidget *BuildDataArea();
  virtual void BuildInputGroups(QGridLayout &stack, QWidget *area) = 0;
  QMenu *NewMenu(const char *name);
  QAction *NewMenuItem(QMenu *menu, const char *name, const QKeySequence &keys = {});
  // The quick menu below lab_fast: an item for each group of the data area, then one that goes
  // back to the top.
  void AddQuickMenu(const QStringList &items, const QList<QWidget *> &groups);
  void HighlightGroup(QWidget *group, bool on);

  // Connects the commands above and watches the project description and the data area.
  void WireCommonCommands();
  // The events of the controls the window watches go to its numeric inputs, then to its
  // commands; each of them is true when it took the event.
  bool eventFilter(QObject *watched, QEvent *event) override;
  virtual bool InputEvent(QObject *watched, QEvent *event) = 0;
  virtual bool CommandEvent(QObject *watched, QEvent *event) = 0;
  // The events of the project description and the date: true when `watched` is one of them.
  bool BasicDataEvent(QObject *watched, QEvent *event);
  // A click on the data area or on a group that lets the wheel scroll it; true when the wheel
  // scrolled it.
  bool DataAreaEvent(QEvent *event);
  // What the window does after the mode changed.
  virtual void ModeChanged() = 0;
  // The results from the inputs as they stand, then the report.
  virtual void Recompute() = 0;

  // An input's outcome comes to its update, after the question it asks; a text that is no number
  // is reported first, then put back.
  void ApplyOutcome(QLineEdit &edit, const analysis::InputRule &rule,
                    const analysis::InputOutcome &outcome);
  // The update put into the input and what it recomputes in the window.
  virtual void ApplyUpdate(QLineEdit &edit, const analysis::InputRule &rule,
                           const analysis::InputUpdate &update) = 0;

  // The kind, the title, the project description and the date of the project record from the
  // controls; and the title and the project description back into them.
  void CollectBasicData(analysis::ProjectRecord &r) const;
  void ShowBasicData(const analysis::ProjectRecord &r);
  // Writes the record in place of the file at path, whole or not at all.
  static bool WriteRecord(const QString &path, const analysis::ProjectRecord &record);
  // The title and the project description as the report shows them, with the date as given.
  analysis::BasicData ReportBasicData(const QString &date) const;

  Frame &main_;
  QString projectFile_;
  bool isModified_ = false;
  QHash<const QObject *, const analysis::InputRule *> inputRules_;
  // A commit in progress: the boxes it shows take the focus without committing again.
  bool committing_ = false;

private:
  QList<QWidget *> quickMenuGroups_;
};
