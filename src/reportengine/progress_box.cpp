#include "reportengine/progress_box.h"

#include "ui/guard.h"
#include "ui/named_widgets.h"
#include "ui/nested_loop.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace reportengine {

namespace {

constexpr qint64 kRepaintMilliseconds = 200;

} // namespace

ProgressBox::ProgressBox(QWidget* owner, const QString& caption)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("ReportProgressBox"));
    setCaption(caption);
    setBorderStyle(ui::BorderStyle::Dialog);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label_ = ui::namedLabel(this, QStringLiteral("LabelProgressText"), QString());
    label_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    QPushButton* stop = ui::namedButton(this, QStringLiteral("ButtonInterrompi"), QStringLiteral("Interrompi"), 16);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(stop, 0, Qt::AlignRight);
    setCancelButton(stop);
    ui::connect(stop, &QPushButton::clicked, this, [this] { stopped_ = true; });
}

void ProgressBox::setProgress(const QString& text, int percent)
{
    text_ = text;
    percent_ = std::clamp(percent, 0, 100);
    if (!showPending_) {
        showPending_ = true;
        QTimer::singleShot(0, this, &ProgressBox::showProgress);
    }
    if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintMilliseconds) {
        // The host may close the printing window meanwhile: its close then
        // waits until the print has returned. User input is taken, since
        // "Interrompi" is pressed in such a pass; the box is modal, so no
        // other window of the module acts meanwhile.
        const ui::NestedLoop loop(nullptr, ui::NestedLoop::openerOf(parentWidget()));
        QCoreApplication::processEvents();
        sinceRepaint_.start();
    }
}

void ProgressBox::formClose(ui::CloseAction& action)
{
    // Closing the box is a stop; the print closes it when it has ended.
    stopped_ = true;
    action = ui::CloseAction::None;
}

void ProgressBox::showProgress()
{
    showPending_ = false;
    label_->setText(text_);
    bar_->setValue(percent_);
}

} // namespace reportengine
