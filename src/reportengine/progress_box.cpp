#include "reportengine/progress_box.h"

#include "ui/named_widgets.h"
#include "ui/nested_loop.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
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
    label_ = ui::namedLabel(this, QStringLiteral("LabelProgressText"), QString());
    label_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    sinceRepaint_.start();
}

void ProgressBox::setProgress(const QString& text, int percent)
{
    text_ = text;
    percent_ = std::clamp(percent, 0, 100);
    if (!showPending_) {
        showPending_ = true;
        QTimer::singleShot(0, this, &ProgressBox::showProgress);
    }
    if (sinceRepaint_.elapsed() >= 200) {
        // The host may close the printing window meanwhile: its close then
        // waits until the print has returned.
        const ui::NestedLoop loop(nullptr, ui::NestedLoop::openerOf(parentWidget()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceRepaint_.restart();
    }
}

void ProgressBox::showProgress()
{
    showPending_ = false;
    label_->setText(text_);
    bar_->setValue(percent_);
}

} // namespace reportengine
