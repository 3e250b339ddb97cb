#include "ui/file_dialog.h"

#include <QFileDialog>

namespace ui {

namespace {

std::function<QString(const QString&, const QString&)>& openFileAnswer()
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

QString openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    if (openFileAnswer())
        return openFileAnswer()(caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    if (saveFileAnswer())
        return saveFileAnswer()(caption, filter);
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

} // namespace ui

namespace ui::testing {

void setOpenFileAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    openFileAnswer() = std::move(answer);
}

void setSaveFileAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    saveFileAnswer() = std::move(answer);
}

} // namespace ui::testing
