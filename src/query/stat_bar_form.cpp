/*
 * Builds the export's progress window, a centred 640 x 52 form without the close button or system
 * menu whose only child is a red gauge, and moves that gauge on demand.
 */
#include "query/stat_bar_form.h"

#include <QPalette>
#include <QProgressBar>
#include <QVBoxLayout>

namespace query {

TStatBarForm::TStatBarForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("StatBarForm"));
    setPosition(ui::Position::ScreenCenter);
    setMinMaxButtons(false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setClientSize(640, 52);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setAlignment(Qt::AlignCenter);
    // Expanding both ways, inside a layout with no margins, lets the bar take the whole client
    // area.
    Gauge1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette colori = Gauge1->palette();
    colori.setColor(QPalette::Highlight, Qt::red);
    Gauge1->setPalette(colori);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);
}

void TStatBarForm::SettaProgresso(int percento)
{
    // A value such as 130 shows as 100 and -5 as 0.
    Gauge1->setValue(qBound(0, percento, 100));
    Gauge1->repaint();
}

} // namespace query
