#pragma once
// TAboutBox is the about box: the program's name and purpose, a link to its help, and the update
// record. A double-click on the record shows a hidden picture, the next one hides it again.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class Frame;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(Frame &frame);

  QWidget *Panel1;
  QLabel *ProgramIcon, *ProductName, *Version, *Comments, *lab_platform, *Img_hide;
  QGroupBox *gbox_update;
  QLabel *Image1;
  QTextEdit *Memo_update;
  QPushButton *OKButton;

  void OKButtonClick();
  // The link opens the program's own help contents: the program has no web site.
  void CommentsClick();
  void Memo_updateDblClick();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  Frame &frame_;
};
