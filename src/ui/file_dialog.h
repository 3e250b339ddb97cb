#pragma once
// The file dialogs, behind seams so tests can give the chosen path.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Asks for an existing file. filter is in Qt's form, "File csv (*.csv)".
// Returns the chosen path, or an empty text when the user cancels.
// `folder`, when given, is where the dialog starts.
QString openFileName(QWidget* parent, const QString& caption, const QString& filter,
                     const QString& folder = QString());

// Asks for a folder, starting in `start`. The user may also type the name
// of a folder that does not exist yet: the caller decides what to do with
// it. Returns the chosen path, or an empty text when the user cancels.
QString folderName(QWidget* parent, const QString& caption, const QString& start);

// Asks for a file to write, confirming the replacement of an existing one.
// Returns the chosen path, or an empty text when the user cancels.
QString saveFileName(QWidget* parent, const QString& caption, const QString& filter);

} // namespace ui

namespace ui::testing {

// While set, openFileName calls answer with the caption and filter instead of
// showing a dialog, and returns what it returns. An empty function removes it.
void setOpenFileAnswer(std::function<QString(const QString& caption, const QString& filter)> answer);
// The same for folderName, answered with the caption and the start folder.
void setFolderAnswer(std::function<QString(const QString& caption, const QString& start)> answer);
// The same for saveFileName.
void setSaveFileAnswer(std::function<QString(const QString& caption, const QString& filter)> answer);

} // namespace ui::testing
