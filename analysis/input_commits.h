#pragma once
// The widget side of committing a numeric input, shared by the analysis windows and the planning
// window: which key an edit's handlers see for an event, and applying what the input rules
// decided (the question, the sounds and boxes, the texts put back). What an accepted value
// recomputes stays with each window.

#include "analysis/input_rules.h"

#include <optional>

class QEvent;
class QLineEdit;
class QWidget;

namespace platform {
class Dialogs;
class UpDown;
} // namespace platform

namespace form_parts {

bool IsEnterKey(int key);

// The key an edit's handlers see for an event: the key pressed, or Enter when the user leaves
// the edit of a visible window; none for other events. The focus taken by a box, a menu or
// another program is no leaving of the edit.
std::optional<int> HandlerKey(const QWidget &window, const QEvent *event);

// The update an outcome comes to: after its question when it asks one. The error box of a text
// that is no number is the window's to show, before the update.
analysis::InputUpdate ResolveOutcome(QWidget *window, platform::Dialogs &dialogs,
                                     const analysis::InputOutcome &outcome);

// Applies the parts of an update that concern the input itself, in order: the sound, the warning
// box, the edit's text, the up-down's position, the edit's changed flag.
void ApplyInputUpdate(QWidget *window, platform::Dialogs &dialogs, QLineEdit &edit,
                      platform::UpDown *upDown, const analysis::InputUpdate &update);

} // namespace form_parts
