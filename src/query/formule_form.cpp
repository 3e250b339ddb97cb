/*
 * Builds the formula dialog, in which the user picks field names of the definition, appends them
 * to a formula, names the result field and confirms. InserisciFormule then turns the formula and
 * the name into a condition and writes it into the current definition row. The constructor reads
 * the field rows by position without moving the cursor, so a pending edit survives until
 * InserisciFormule posts it. A fixed help panel lists the operators, the functions and the limits
 * of the procedural functions.
 */
#include "query/formule_form.h"

#include "query/condition_builders.h"
#include "query/condition_write.h"
#include "query/query_tables.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {

const QString kFormulaNonImpostata = QStringLiteral("Formula non impostata!");

// The help columns, side by side: each a list of lines from the top.
const char* const kColonneAiuto[][9] = {
    {"Operatori", "fra numeri:", "x+y", "x-y", "x/y", "x*y"},
    {"Operatori", "fra date:", "x+n", "x-n"},
    {"Operatori", "fra stringhe:", "x+y"},
    {"Funzioni:", "SUM", "COUNT", "MIN", "MAX", "AVG", "UPPER()", "SUMNOGROUP"},
    {"Funzioni procedurali:*", "INTEROKVX", "SOMMAPROG", "SUMNOGROUP"},
};

// Below the columns: how SOMMAPROG is called, then the note on the
// procedural functions, one line each.
const char* const kParametriSommaProg =
    "Parametri SOMMAPROG: (CampoDaSommare,CampoOrdinamento1,..CampoOrdinamentoN)";
const char* const kNota[] = {
    "* Le funzioni procedurali non sono implementate avvalendosi del solo motore",
    "SQL. Presentano pertanto dei limiti:",
    "- Non sono abbinabili ad altre funzioni in una espressione;",
    "- Il campo a cui si applica la funzione procedurale deve risultare",
    "selezionato;",
    "- In generale si consiglia di usare una funzione procedurale da sola ",
    "nell'ambito di una query e usare altre funzioni nelle query successive.",
};

} // namespace

TFormuleForm::TFormuleForm(QWidget* owner, TTabIntTmp& tabella)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("FormuleForm"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("Inserisci Formule"));
    setClientSize(632, 453);

    EditNomiCampi = new QComboBox(this);
    EditNomiCampi->setObjectName(QStringLiteral("EditNomiCampi"));
    // Editable with NoInsert: the user can type a name that is not in the list, and Enter does not
    // add it to the items.
    EditNomiCampi->setEditable(true);
    EditNomiCampi->setInsertPolicy(QComboBox::NoInsert);
    EditNomiCampi->setFixedWidth(230);
    ButtonAggiungiCampo = new QPushButton(QStringLiteral("Aggiungi campo alla formula"), this);
    ButtonAggiungiCampo->setObjectName(QStringLiteral("ButtonAggiungiCampo"));
    // With auto-default off, Enter pressed while this button has focus still reaches OK instead of
    // appending the field again.
    ButtonAggiungiCampo->setAutoDefault(false);
    // The width is the caption's measured advance plus 24 pixels of padding, so the text is not
    // clipped.
    ButtonAggiungiCampo->setMinimumWidth(
        ButtonAggiungiCampo->fontMetrics().horizontalAdvance(ButtonAggiungiCampo->text()) + 24);

    LabelFormula = new QLabel(QStringLiteral("Formula:"), this);
    LabelFormula->setObjectName(QStringLiteral("LabelFormula"));
    EditFormula = new QLineEdit(this);
    EditFormula->setObjectName(QStringLiteral("EditFormula"));
    LabelFormula->setBuddy(EditFormula);

    LabelNomeCampoRisposta = new QLabel(QStringLiteral("Nome campo di risposta:"), this);
    LabelNomeCampoRisposta->setObjectName(QStringLiteral("LabelNomeCampoRisposta"));
    EditNomeCampoRisposta = new QLineEdit(this);
    EditNomeCampoRisposta->setObjectName(QStringLiteral("EditNomeCampoRisposta"));
    EditNomeCampoRisposta->setFixedWidth(230);
    LabelNomeCampoRisposta->setBuddy(EditNomeCampoRisposta);

    PanelAiuto = new QFrame(this);
    PanelAiuto->setObjectName(QStringLiteral("PanelAiuto"));
    PanelAiuto->setFrameShape(QFrame::StyledPanel);
    PanelAiuto->setFrameShadow(QFrame::Sunken);
    creaAiuto();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setFixedSize(75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setFixedSize(75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    auto* campi = new QGridLayout;
    campi->addWidget(EditNomiCampi, 0, 1);
    campi->addWidget(ButtonAggiungiCampo, 0, 2, Qt::AlignLeft);
    campi->addWidget(LabelFormula, 1, 0);
    campi->addWidget(EditFormula, 1, 1, 1, 2);
    campi->addWidget(LabelNomeCampoRisposta, 2, 0);
    campi->addWidget(EditNomeCampoRisposta, 2, 1);
    // Only column 2 stretches, so the name combo and the result edit keep their fixed 230 width,
    // while the formula edit spans columns 1 and 2 and grows.
    campi->setColumnStretch(2, 1);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(campi);
    layout->addWidget(PanelAiuto, 1);
    layout->addLayout(bottoni);

    // Names of the field rows, read without moving the cursor: a pending
    // edit of the current row stays pending.
    if (tabella.active()) {
        // All rows are fetched before recordCount and valueAt are used by position.
        tabella.fetchAll();
        const int mostra = tabella.Mostra()->fieldNo();
        const int nome = tabella.Nome()->fieldNo();
        for (int riga = 0; riga < tabella.recordCount(); ++riga) {
            const int tipo = tabella.valueAt(riga, mostra).toInt();
            // Only hidden and shown field rows are offered; rows with any other Mostra value are
            // left out.
            if (tipo == CampoNascosto || tipo == CampoMostrato)
                EditNomiCampi->addItem(tabella.valueAt(riga, nome).toString());
        }
        // The edit text starts at the current row's Nome, which need not be one of the listed
        // items.
        EditNomiCampi->setEditText(tabella.Nome()->asString());
    }

    ui::connect(ButtonAggiungiCampo, &QPushButton::clicked, this, &TFormuleForm::ButtonAggiungiCampoClick);
    ui::connect(OKBtn, &QPushButton::clicked, this, &TFormuleForm::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TFormuleForm::CancelBtnClick);
}

void TFormuleForm::creaAiuto()
{
    // Labels are numbered in creation order: the five columns make 25 labels, so the SOMMAPROG
    // line is LabelAiuto26 and the note lines are LabelAiuto27 to LabelAiuto33.
    int numero = 0;
    auto etichetta = [&](const char* testo) {
        auto* label = new QLabel(QString::fromUtf8(testo), PanelAiuto);
        label->setObjectName(QStringLiteral("LabelAiuto%1").arg(++numero));
        return label;
    };

    auto* colonne = new QHBoxLayout;
    colonne->setSpacing(24);
    for (const auto& colonna : kColonneAiuto) {
        auto* righe = new QVBoxLayout;
        righe->setSpacing(0);
        for (const char* testo : colonna) {
            if (testo)
                righe->addWidget(etichetta(testo));
        }
        // The stretch at the end of each column keeps the shorter columns aligned to the top.
        righe->addStretch();
        colonne->addLayout(righe);
    }
    // The closing stretch packs the columns to the left.
    colonne->addStretch();

    auto* aiuto = new QVBoxLayout(PanelAiuto);
    aiuto->setContentsMargins(12, 8, 12, 8);
    aiuto->setSpacing(0);
    aiuto->addLayout(colonne);
    aiuto->addSpacing(8);
    aiuto->addWidget(etichetta(kParametriSommaProg));
    aiuto->addSpacing(12);
    for (const char* testo : kNota)
        aiuto->addWidget(etichetta(testo));
    aiuto->addStretch();
}

void TFormuleForm::formShow()
{
    EditFormula->setFocus();
}

void TFormuleForm::ButtonAggiungiCampoClick()
{
    // The combo's current text, picked or typed, is appended at the end of the formula whatever
    // the cursor position, with no separator: "A+" followed by field IMPORTO gives "A+IMPORTO".
    EditFormula->setText(EditFormula->text() + EditNomiCampi->currentText());
    EditFormula->setFocus();
}

void TFormuleForm::OKBtnClick()
{
    // An empty formula is reported and the dialog closes as cancelled, so InserisciFormule writes
    // nothing; a formula of spaces only is not empty and passes.
    if (EditFormula->text().isEmpty()) {
        ui::messageBox(kFormulaNonImpostata, ui::MessageKind::Plain, ui::ButtonOk, this);
        Scelta = 2;
        setModalResult(ui::mrCancel);
        return;
    }
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TFormuleForm::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

bool InserisciFormule(QWidget* owner, TTabIntTmp& tabella)
{
    TFormuleForm dialogo(owner, tabella);
    dialogo.ShowModal();
    // Anything but OK, including an empty formula, returns false and leaves the definition
    // unchanged.
    if (dialogo.Scelta != 1)
        return false;
    // A pending edit of the current row is posted first; ScriviCondizione then opens a fresh edit
    // on the row and leaves it pending.
    if (tabella.state() == db::DataSet::State::Edit || tabella.state() == db::DataSet::State::Insert)
        tabella.post();
    // The result is also false when the built condition is longer than the row holds or the row
    // refuses the edit.
    return ScriviCondizione(tabella,
                            condizioneFormula(dialogo.EditFormula->text(), dialogo.EditNomeCampoRisposta->text()));
}

} // namespace query
