/*
 * Builds a row of fixed-size push buttons from a local table, one per entry, each bound to a
 * db::DataSet member through a member-function pointer. A click calls that member only while the
 * data set pointer is still set and the data set reports itself active; otherwise it does nothing.
 */
#include "ui/db_navigator.h"

#include "db/dataset.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

DBNavigator::DBNavigator(QWidget* parent, db::DataSet* dataSet)
    : QWidget(parent)
    , dataSet_(dataSet)
{
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->setSpacing(0);
    // Each entry gives the object name, label, tooltip and member to call, so adding an entry adds
    // a button.
    const struct {
        const char* nome;
        const char* testo;
        const char* suggerimento;
        void (db::DataSet::*vai)();
    } tasti[] = {
        {"nbFirst", "|\u25C0", "Primo", &db::DataSet::first},
        {"nbPrior", "\u25C0", "Precedente", &db::DataSet::prior},
        {"nbNext", "\u25B6", "Successivo", &db::DataSet::next},
        {"nbLast", "\u25B6|", "Ultimo", &db::DataSet::last},
    };
    for (const auto& tasto : tasti) {
        auto* button = new QPushButton(QString::fromUtf8(tasto.testo), this);
        button->setObjectName(QLatin1String(tasto.nome));
        button->setToolTip(QString::fromUtf8(tasto.suggerimento));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(32, 25);
        riga->addWidget(button);
        // The member pointer is copied out so the lambda holds it by value, not a reference into
        // the local table, which is gone once the constructor returns.
        const auto vai = tasto.vai;
        ui::connect(button, &QPushButton::clicked, this, [this, vai] {
            if (dataSet_ && dataSet_->active())
                (dataSet_.data()->*vai)();
        });
    }
}

} // namespace ui
