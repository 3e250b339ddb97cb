#pragma once
// The file dialogs, behind seams so tests can give the chosen path.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Asks for an existing file. filter is in Qt's form, "File csv (*.csv)".
// Returns the chosen path, or an empty text when the user cancels.
QString openFileName(QWidget* parent, const QString& caption, const QString& filter);
// Asks for a file to write, confirming the replacement of an existing one.
// Returns the chosen path, or an empty text when the user cancels.
QString saveFileName(QWidget* parent, const QString& caption, const QString& filter);

} // namespace ui

namespace ui::testing {

// While set, openFileName calls answer with the caption and filter instead of
// showing a dialog, and returns what it returns. An empty function removes it.
void setOpenFileAnswer(std::function<QString(const QString& caption, const QString& filter)> answer);
// The same for saveFileName.
void setSaveFileAnswer(std::function<QString(const QString& caption, const QString& filter)> answer);

} // namespace ui::testing
