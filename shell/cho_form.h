#pragma once
// TChoForm is the analysis-kind dialog behind New: the user picks operational or
// planning-and-design analysis; on OK the frame makes the new, empty window of that kind.

#include <QDialog>

class QPushButton;
class Frame;

namespace platform {
class RadioGroup;
}

class TChoForm : public QDialog {
  Q_OBJECT
public:
  explicit TChoForm(Frame &frame);

  // The kind chosen: 0 operational, 1 planning and design.
  int Kind() const;

  platform::RadioGroup *radgro_anatype;
  QPushButton *btn_ok, *btn_cancel;

  void btn_okClick();
  void btn_cancelClick();

protected:
  // Every showing starts on operational analysis.
  void showEvent(QShowEvent *event) override;

private:
  void KeepTitleWhole();
};
