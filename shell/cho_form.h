#pragma once
// The analysis-kind dialog behind New: the user picks operational or planning-and-design
// analysis, and OK makes the new, empty window of that kind.

#include <QDialog>

class QPushButton;
class TMainForm;

namespace platform {
class RadioGroup;
}

class TChoForm : public QDialog {
  Q_OBJECT
public:
  explicit TChoForm(TMainForm &main);

  platform::RadioGroup *radgro_anatype;
  QPushButton *btn_ok, *btn_cancel;

  void radgro_anatypeClick();
  void btn_okClick();
  void btn_cancelClick();

protected:
  // Every showing starts on operational analysis.
  void showEvent(QShowEvent *event) override;

private:
  void KeepTitleWhole();

  TMainForm &main_;
};
