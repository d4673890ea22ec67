/*
 * Pushes text-set entries onto live Qt widgets. ApplyTexts picks the keys with the form's prefix
 * and finds each control by objectName, and Apply dispatches on the property to a setter that
 * knows which widget classes take it. Each setter returns false when the target's class does not
 * fit, which puts the key in the returned list of unknown keys.
 */
#include "texts/apply_texts.h"

#include "platform/hints.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "texts/text_set.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The tab widget that shows page as one of its tabs, if any.
QTabWidget *TabOf(QWidget *page) {
  // Only the nearest tab-widget ancestor is checked, and the page counts only if it is one of that
  // widget's own tabs, so a control nested inside a tab gets nullptr.
  for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
    if (auto *tabs = qobject_cast<QTabWidget *>(w))
      return tabs->indexOf(page) >= 0 ? tabs : nullptr;
  return nullptr;
}

bool SetCaption(QObject *target, const QString &text) {
  // Order matters: QMenu and the specific widget classes are tested before the QWidget fallback,
  // which would otherwise catch all of them.
  if (auto *action = qobject_cast<QAction *>(target))
    action->setText(text);
  else if (auto *menu = qobject_cast<QMenu *>(target))
    menu->setTitle(text);
  else if (auto *group = qobject_cast<QGroupBox *>(target))
    group->setTitle(text);
  else if (auto *label = qobject_cast<QLabel *>(target))
    label->setText(text);
  else if (auto *button = qobject_cast<QAbstractButton *>(target))
    button->setText(text);
  else if (auto *widget = qobject_cast<QWidget *>(target)) {
    // A tab page's caption is the label of its tab; the caption of any other widget is its window
    // title.
    if (QTabWidget *tabs = TabOf(widget))
      tabs->setTabText(tabs->indexOf(widget), text);
    else
      widget->setWindowTitle(text);
  } else
    return false;
  return true;
}

bool SetHintOf(QObject *target, const QString &text) {
  // The status line follows the item that opens a submenu, not the submenu itself.
  if (auto *menu = qobject_cast<QMenu *>(target))
    target = menu->menuAction();
  if (auto *action = qobject_cast<QAction *>(target))
    platform::SetHint(action, text);
  else if (auto *widget = qobject_cast<QWidget *>(target))
    platform::SetHint(widget, text);
  else
    return false;
  return true;
}

bool SetItems(QObject *target, const QString &text) {
  const QStringList items = text.split(u'\n');
  if (auto *group = qobject_cast<platform::RadioGroup *>(target))
    group->SetItems(items);
  else if (auto *combo = qobject_cast<QComboBox *>(target)) {
    // Clearing resets the selection, so the old index is put back on the new items.
    const int selected = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(selected);
  } else
    return false;
  return true;
}

// A file filter "name|patterns|name|patterns...": the names are the items, each item holding
// its patterns as data.
bool SetFilter(QObject *target, const QString &text) {
  auto *combo = qobject_cast<QComboBox *>(target);
  const QStringList parts = text.split(u'|');
  // An odd count means a name without patterns, as in Text|*.txt|All, and the key is refused.
  if (!combo || parts.size() % 2 != 0)
    return false;
  combo->clear();
  for (qsizetype i = 0; i < parts.size(); i += 2)
    combo->addItem(parts[i], parts[i + 1]);
  return true;
}

bool SetPanel(QObject *target, const QString &property, const QString &text) {
  auto *bar = qobject_cast<platform::PanelStatusBar *>(target);
  bool ok = false;
  // Panel3 gives mid(5) = 3. A bare Panel gives an empty number with ok false and is refused, as
  // is an index at or beyond PanelCount.
  const int panel = property.mid(5).toInt(&ok);
  if (!bar || !ok || panel >= bar->PanelCount())
    return false;
  bar->SetPanelText(panel, text);
  return true;
}

bool Apply(QObject *target, const QString &property, const QString &text) {
  if (property == "Caption")
    return SetCaption(target, text);
  if (property == "Hint")
    return SetHintOf(target, text);
  if (property == "Items")
    return SetItems(target, text);
  if (property == "Text") {
    auto *edit = qobject_cast<QLineEdit *>(target);
    if (edit)
      edit->setText(text);
    return edit != nullptr;
  }
  if (property == "Filter")
    return SetFilter(target, text);
  if (property.startsWith("Panel"))
    return SetPanel(target, property, text);
  return false;
}

} // namespace

QStringList ApplyTexts(QObject *form, const QString &formName, const TextSet &texts) {
  QStringList unknown;
  // The trailing dot keeps ChiForm keys from matching ChiForm1 ones.
  const QString prefix = formName + ".";
  for (const QString &key : texts.Keys()) {
    if (!key.startsWith(prefix))
      continue;
    const QStringList parts = key.mid(prefix.size()).split(u'.');
    // ChiForm.Caption splits to [Caption] and targets the form. ChiForm.btn.Caption splits to
    // [btn, Caption], and findChild searches all descendants for objectName btn. Keys with three
    // or more parts always count as unknown.
    QObject *target = parts.size() == 1 ? form : form->findChild<QObject *>(parts[0]);
    if (parts.size() > 2 || !target || !Apply(target, parts.last(), texts.Get(key)))
      unknown << key;
  }
  return unknown;
}
