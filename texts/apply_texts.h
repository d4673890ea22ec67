#pragma once
// Fills a window's texts from a text set: every key "Form.component.Property" goes to the
// control whose objectName is the component ("Form.Property" to the window itself).
// Properties: Caption, Hint, Items (one item a line), Text, Filter, Panel0, Panel1, ...

#include <QString>
#include <QStringList>

class QObject;
class TextSet;

// Returns the keys of the form that name no control, or a property the control lacks.
QStringList ApplyTexts(QObject *form, const QString &formName, const TextSet &texts);
