#pragma once
// A captioned group of radio buttons addressed by item index, like a list of choices.
// ItemIndexChanged is emitted whenever the selected item changes, by the user or by a program;
// Clicked only when the user's click chose another item.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace platform {

class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit RadioGroup(QWidget *parent = nullptr);

  void SetItems(const QStringList &items);
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int index);

signals:
  void ItemIndexChanged(int index);
  void Clicked(int index);

private:
  QButtonGroup *buttons_;
  QVBoxLayout *layout_;
  // The item a toggle just chose, until the click that made it arrives.
  int toggledTo_ = -1;
};

} // namespace platform
