/*
 * Wraps Qt's file dialogs in three functions, each of which first checks its own stored test
 * answer and, when one is set, returns that answer's result without showing any dialog. Each
 * answer is a function-local static reached through an accessor, and the ui::testing setters
 * replace it. Otherwise a dialog runs inside a NestedLoop built from the parent's opener, with
 * stopIfClosed called once it returns. Cancelling yields an empty text.
 */
#include "ui/file_dialog.h"

#include "ui/nested_loop.h"

#include <QFileDialog>

namespace ui {

namespace {

// The static is built on first call, so a setter can run before any dialog function.
std::function<QString(const QString&, const QString&)>& openFileAnswer()
{
    static std::function<QString(const QString&, const QString&)> answer;
    return answer;
}

std::function<QString(const QString&, const QString&)>& folderAnswer()
{
    static std::function<QString(const QString&, const QString&)> answer;
    return answer;
}

std::function<QString(const QString&, const QString&)>& saveFileAnswer()
{
    static std::function<QString(const QString&, const QString&)> answer;
    return answer;
}

} // namespace

QString folderName(QWidget* parent, const QString& caption, const QString& start)
{
    if (folderAnswer())
        return folderAnswer()(caption, start);
    // Any name is accepted, so a folder can be named before it exists; only
    // folders are listed.
    QFileDialog dialog(parent, caption, start);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    NestedLoop loop(&dialog, NestedLoop::openerOf(parent));
    const int result = dialog.exec();
    loop.stopIfClosed();
    // An accepted dialog with no selected path also yields an empty text.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& folder)
{
    // The open-file answer gets only the caption and filter; the starting folder is not passed to
    // it.
    if (openFileAnswer())
        return openFileAnswer()(caption, filter);
    // The static getOpenFileName builds its own dialog, so there is no dialog object to give the
    // loop.
    NestedLoop loop(nullptr, NestedLoop::openerOf(parent));
    QString name = QFileDialog::getOpenFileName(parent, caption, folder, filter);
    loop.stopIfClosed();
    return name;
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    if (saveFileAnswer())
        return saveFileAnswer()(caption, filter);
    // Qt's own dialog with a name, so that automation scripts can fill it
    // ("SaveFileDialog/fileNameEdit") like any window of the module.
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    NestedLoop loop(&dialog, NestedLoop::openerOf(parent));
    const int result = dialog.exec();
    loop.stopIfClosed();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace ui

namespace ui::testing {

void setOpenFileAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    // Moving in an empty function makes the check in openFileName false again, so the real dialog
    // shows.
    openFileAnswer() = std::move(answer);
}

void setFolderAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    folderAnswer() = std::move(answer);
}

void setSaveFileAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    saveFileAnswer() = std::move(answer);
}

} // namespace ui::testing
