#pragma once
// An up-down control: two arrow buttons stepping an integer Position between Min and Max by
// Increment, without wrapping. When an edit is associated, every step writes the Position into
// the edit as a plain integer. Clicked is emitted only when a click moved the Position.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
  Q_OBJECT
public:
  enum class Button { Up, Down };

  explicit UpDown(QWidget *parent = nullptr);

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Increment() const { return increment_; }
  QLineEdit *Associate() const { return associate_; }

  // Setting the position from the program clamps it and writes no edit text.
  void SetPosition(int position);
  void SetRange(int min, int max);
  void SetIncrement(int increment) { increment_ = increment; }
  void SetAssociate(QLineEdit *edit);

  // A click on one arrow, as the user makes it.
  void Click(Button button);

signals:
  void Clicked(platform::UpDown::Button button);

private:
  QToolButton *up_;
  QToolButton *down_;
  QLineEdit *associate_ = nullptr;
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
};

} // namespace platform
