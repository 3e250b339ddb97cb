#include "reportengine/progress_box.h"

#include "ui/named_widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace reportengine {

ProgressBox::ProgressBox(QWidget* owner, const QString& caption)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("ReportProgressBox"));
    setCaption(caption);
    setBorderStyle(ui::BorderStyle::Dialog);
    auto* layout = new QVBoxLayout(this);
    text_ = ui::namedLabel(this, QStringLiteral("LabelProgressText"), QString());
    text_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    sinceRepaint_.start();
}

void ProgressBox::setProgress(const QString& text, int percent)
{
    text_->setText(text);
    bar_->setValue(std::clamp(percent, 0, 100));
    if (sinceRepaint_.elapsed() >= 200) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceRepaint_.restart();
    }
}

QString ProgressBox::text() const
{
    return text_->text();
}

int ProgressBox::percent() const
{
    return bar_->value();
}

} // namespace reportengine
