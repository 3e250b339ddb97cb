#include "ui/file_dialog.h"

#include <QFileDialog>

namespace ui {

namespace {

std::function<QString(const QString&, const QString&)>& openFileAnswer()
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

} // namespace ui

namespace ui::testing {

void setOpenFileAnswer(std::function<QString(const QString&, const QString&)> answer)
{
    openFileAnswer() = std::move(answer);
}

} // namespace ui::testing
