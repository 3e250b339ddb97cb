/*
 * Lists the database's own tables in a modal chooser. NomiTabelleUtente reads the names once, when
 * the form is built, and fills ListBox1 with them. "Apri" or a double click sets Scelta to 1 and
 * closes with OK; "Annulla" sets 2 and cancels. The caller reads TabellaScelta afterwards.
 */
#include "query/list_tab_form.h"

#include "db/query.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

QStringList NomiTabelleUtente(db::Database& database)
{
    db::Query elenco;
    elenco.setDatabase(&database);
    // Keeps only relations whose system flag is 0 or unset and that have no view definition. Names
    // come back sorted by the database, so the list needs no sorting of its own.
    elenco.sql() = {QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"),
                    QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"),
                    QStringLiteral("ORDER BY RDB$RELATION_NAME")};
    elenco.open();
    QStringList nomi;
    // Trimmed so that the fixed-width name column's padding does not reach the list or later name
    // comparisons.
    for (elenco.first(); !elenco.eof(); elenco.next())
        nomi << elenco.field(0)->asString().trimmed();
    elenco.close();
    return nomi;
}

TListTabForm::TListTabForm(QWidget* owner, db::Database& database)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("ListTabForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Tabelle dell'archivio"));
    setClientSize(280, 340);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(NomiTabelleUtente(database));
    // With at least one table the first is highlighted, so "Apri" at once returns a name; an empty
    // database leaves TabellaScelta empty.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);

    ButtonApri = new QPushButton(QStringLiteral("Apri"), this);
    ButtonApri->setObjectName(QStringLiteral("ButtonApri"));
    ButtonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    ButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    for (QPushButton* button : {ButtonApri, ButtonAnnulla})
        button->setFixedSize(80, 25);
    setDefaultButton(ButtonApri);
    setCancelButton(ButtonAnnulla);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(ButtonApri);
    bottoni->addWidget(ButtonAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(bottoni);

    ui::connect(ButtonApri, &QPushButton::clicked, this, &TListTabForm::ButtonApriClick);
    ui::connect(ButtonAnnulla, &QPushButton::clicked, this, &TListTabForm::ButtonAnnullaClick);
    // A double click on a name does the same as "Apri": Scelta 1 and modal result OK.
    ui::connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TListTabForm::ButtonApriClick);
}

QString TListTabForm::TabellaScelta() const
{
    const QListWidgetItem* voce = ListBox1->currentItem();
    return voce ? voce->text() : QString();
}

void TListTabForm::ButtonApriClick()
{
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TListTabForm::ButtonAnnullaClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query
