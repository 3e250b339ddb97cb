/*
 * Asks for one numeric field of the main table and a title for its sum, and hands them to
 * ScriviCalcSomma to write into the definition. The field list is built once in the constructor:
 * it opens a SELECT * on the table and keeps the fields that CampoNumerico accepts, sorted by
 * name. InserisciSommaRaggruppamento shows the dialog modally and copies Campo and Titolo out
 * before the dialog is destroyed. It returns true only when ScriviCalcSomma answers Scritta.
 */
#include "query/calc_somma_form.h"

#include "db/field.h"
#include "db/query.h"
#include "query/answer_sort.h"
#include "query/column_codes.h"
#include "query/query_tables.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace query {

// Shown when Ok is pressed while the field or the title is empty after trimming.
const QString kCampoETitoloRichiesti =
    QStringLiteral("Indicare il campo da sommare e il titolo della somma.");

namespace {

// Only field descriptions are used; a table with no numeric field gives an empty list and an empty
// combo. Any error from open propagates to the constructor's caller.
QStringList campiNumerici(const QString& tabella, db::Database* database)
{
    db::Query lettura;
    lettura.setDatabase(database);
    // Quoted as the generator quotes it, so the same table is named.
    lettura.setSql({QStringLiteral("SELECT * FROM \"%1\"").arg(tabella)});
    lettura.open();
    QStringList campi;
    for (int i = 0; i < lettura.fieldCount(); ++i) {
        const db::Field* campo = lettura.fieldByNumber(i);
        if (CampoNumerico(campo->dataType()))
            campi << campo->fieldName();
    }
    lettura.close();
    // Sorted by name, so the combo lists fields alphabetically rather than in table order.
    std::sort(campi.begin(), campi.end());
    return campi;
}

} // namespace

TCalcSommaForm::TCalcSommaForm(QWidget* owner, const QString& tabellaPrincipale, db::Database* database)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("CalcSommaForm"));
    setCaption(QStringLiteral("Inserimento somma"));
    setPosition(ui::Position::ScreenCenter);
    setFormWidth(380);
    setFormHeight(175);

    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->setMinimumContentsLength(20);
    ComboCampo->addItems(campiNumerici(tabellaPrincipale, database));
    // Index -1 leaves nothing chosen, so Campo() is empty until the user picks a field and Ok
    // refuses to close.
    ComboCampo->setCurrentIndex(-1);
    Label1 = new QLabel(QStringLiteral("Campo Da Sommare"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(ComboCampo);
    // The "..." buttons only move focus to the control beside them; NoFocus keeps them from taking
    // focus themselves.
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    // The title starts as "Tot"; a title of blanks alone counts as empty, because Titolo() trims
    // it.
    EditSomma = new QLineEdit(QStringLiteral("Tot"), this);
    EditSomma->setObjectName(QStringLiteral("EditSomma"));
    Label2 = new QLabel(QStringLiteral("Titolo Somma"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(EditSomma);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);

    Label3 = new QLabel(QStringLiteral("Verrà prodotta una somma per ogni riga di raggruppamento "
                                       "dei campi evidenziati."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);

    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setAutoDefault(false);
    ButtonCancel = new QPushButton(QStringLiteral("Annulla"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    // Both buttons have autoDefault off, and Ok is made the form's default button; Annulla is the
    // cancel button.
    setDefaultButton(ButtonOk);
    setCancelButton(ButtonCancel);

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0);
    campi->addWidget(ComboCampo, 0, 1);
    campi->addWidget(SpeedButton1, 0, 2);
    campi->addWidget(Label2, 1, 0);
    campi->addWidget(EditSomma, 1, 1);
    campi->addWidget(SpeedButton2, 1, 2);
    campi->setColumnStretch(1, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(ButtonOk);
    pulsanti->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(campi);
    layout->addWidget(Label3);
    layout->addStretch(1);
    layout->addLayout(pulsanti);

    ui::connect(SpeedButton1, &QToolButton::clicked, this, [this] { ComboCampo->setFocus(); });
    ui::connect(SpeedButton2, &QToolButton::clicked, this, [this] { EditSomma->setFocus(); });
    ui::connect(ButtonOk, &QPushButton::clicked, this, &TCalcSommaForm::ButtonOkClick);
    ui::connect(ButtonCancel, &QPushButton::clicked, this, &TCalcSommaForm::ButtonCancelClick);
}

TCalcSommaForm::~TCalcSommaForm() = default;

QString TCalcSommaForm::Campo() const
{
    return ComboCampo->currentText().trimmed();
}

QString TCalcSommaForm::Titolo() const
{
    return EditSomma->text().trimmed();
}

void TCalcSommaForm::ButtonOkClick()
{
    // Both values are trimmed, so blanks alone are refused; after the warning the dialog stays
    // open with Scelta unchanged.
    if (Campo().isEmpty() || Titolo().isEmpty()) {
        ui::messageBox(kCampoETitoloRichiesti, ui::MessageKind::Warning);
        return;
    }
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TCalcSommaForm::ButtonCancelClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

bool InserisciSommaRaggruppamento(QWidget* owner, const QFont& carattere, TTabIntTmp& definizione,
                                  db::Database& database, const QString& tabellaPrincipale)
{
    QString campo;
    QString titolo;
    {
        TCalcSommaForm dialogo(owner, tabellaPrincipale, &database);
        dialogo.setFont(carattere);
        dialogo.ShowModal();
        // Any result other than 1, including closing the window, writes nothing and returns false.
        if (dialogo.Scelta != 1)
            return false;
        campo = dialogo.Campo();
        titolo = dialogo.Titolo();
    }
    // Only EsitoCalcSomma::Scritta counts as done. A field with no definition row of the same name
    // gives another result and false.
    return ScriviCalcSomma(definizione, campo, titolo) == EsitoCalcSomma::Scritta;
}

} // namespace query
