/*
 * Turns Qt events and rule outcomes into actions on the widgets: HandlerKey maps a key press or a
 * focus-out to the key an edit's handler acts on, ResolveOutcome asks the rule's question through
 * the dialogs when the verdict calls for one and picks the update, and ApplyInputUpdate carries
 * that update out.
 */
#include "analysis/input_commits.h"

#include "platform/dialogs.h"
#include "platform/up_down.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace form_parts {

namespace {

QString Text(const std::string &text) { return QString::fromStdString(text); }

// Beep::Stop plays the error sound; every other beep passed here plays the exclamation.
platform::Sound SoundOf(analysis::Beep beep) {
  return beep == analysis::Beep::Stop ? platform::Sound::Error : platform::Sound::Exclamation;
}

} // namespace

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

std::optional<int> HandlerKey(const QWidget &window, const QEvent *event) {
  // A key press is passed on even when the window is hidden.
  if (event->type() == QEvent::KeyPress)
    return static_cast<const QKeyEvent *>(event)->key();
  // The window closing is no leaving of the edit either.
  if (event->type() != QEvent::FocusOut || !window.isVisible())
    return std::nullopt;
  // Focus lost to window activation, a popup or the menu bar gives no key; any other reason, such
  // as Tab or a click on another control, commits as Enter.
  switch (static_cast<const QFocusEvent *>(event)->reason()) {
  case Qt::ActiveWindowFocusReason:
  case Qt::PopupFocusReason:
  case Qt::MenuBarFocusReason:
    return std::nullopt;
  default:
    return Qt::Key_Return;
  }
}

analysis::InputUpdate ResolveOutcome(QWidget *window, platform::Dialogs &dialogs,
                                     const analysis::InputOutcome &outcome) {
  // Verdicts other than Ask carry their update directly.
  if (outcome.verdict != analysis::Verdict::Ask)
    return outcome.update;
  const platform::Answer answer =
      dialogs.MessageBox(window, Text(outcome.question), analysis::kQuestionCaption,
                         platform::Icon::Question, platform::Buttons::YesNo);
  // Any answer other than Yes takes the No update.
  return answer == platform::Answer::Yes ? outcome.onYes : outcome.onNo;
}

void ApplyInputUpdate(QWidget *window, platform::Dialogs &dialogs, QLineEdit &edit,
                      platform::UpDown *upDown, const analysis::InputUpdate &update) {
  // The sound plays before the modal warning box, and the text is put back only after the box is
  // closed.
  if (update.beep != analysis::Beep::None)
    dialogs.Beep(SoundOf(update.beep));
  if (!update.warning.empty())
    dialogs.MessageBox(window, Text(update.warning), analysis::kWarningCaption,
                       platform::Icon::Warning, platform::Buttons::Ok);
  if (update.text)
    edit.setText(Text(*update.text));
  // Without an up-down the position is dropped.
  if (update.position && upDown)
    upDown->SetPosition(*update.position);
  // The changed flag is only ever set here, never cleared.
  if (update.markChanged)
    edit.setModified(true);
}

} // namespace form_parts
