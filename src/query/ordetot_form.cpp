/*
 * Builds the "Ordinamento e Totali" dialog. It fills four lists from the answer's fields and their
 * column codes, lets double clicks move a field between paired lists, and on "&Aggiorna" rewrites
 * every column's code from the key order, direction and totals chosen. Each list item carries its
 * field number, so the codes are written by number and not by shown name. OrdinaETotali wraps the
 * dialog: it saves the answer's layout, snapshots the codes, runs the dialog, sorts when the codes
 * were written, gives back the old codes if sorting throws, then reapplies the layout and rebinds
 * the grid.
 */
#include "query/ordetot_form.h"

#include "db/dataset.h"
#include "db/field.h"
#include "db/query.h"
#include "query/answer_sort.h"
#include "query/column_codes.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <map>

namespace query {

const QString kTroppiCampiInChiave = QStringLiteral("Attenzione: Troppi campi in Chiave di ordinamento");

namespace {

const QString kCrescente = QStringLiteral("CRESCENTE");
const QString kDecrescente = QStringLiteral("DECRESCENTE");

// Memo and Blob fields are never offered as sort keys; every other type can be.
bool ordinabile(db::FieldType tipo)
{
    return tipo != db::FieldType::Memo && tipo != db::FieldType::Blob;
}

// Single selection, so sposta's first selected item is the only one.
QListWidget* lista(QWidget* parent, const char* nome)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(nome));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo, QWidget* compagno)
{
    QLabel* label = ui::namedLabel(parent, QLatin1String(nome), testo);
    label->setBuddy(compagno);
    return label;
}

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    return ui::namedButton(parent, QLatin1String(nome), testo, 32);
}

} // namespace

// The controls must exist before riempiListe, which checks a radio button and fills the lists. The
// signals are connected only after the lists are filled.
TOrdETotForm::TOrdETotForm(QWidget* owner, db::DataSet* risposta, CodiciColonna* codici, const QString& ditta,
                           int campiOrdinabili)
    : ui::Form(owner)
    , Ditta(ditta)
    , risposta_(risposta)
    , codici_(codici)
{
    setObjectName(QStringLiteral("OrdETotForm"));
    setCaption(QStringLiteral("Ordinamento e Totali"));
    setPosition(ui::Position::ScreenCenter);
    setFormWidth(470);
    setFormHeight(460);
    creaControlli();
    riempiListe(campiOrdinabili);
    ui::connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TOrdETotForm::ListBox1DblClick);
    ui::connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TOrdETotForm::ListBox2DblClick);
    ui::connect(ListBox3, &QListWidget::itemDoubleClicked, this, &TOrdETotForm::ListBox3DblClick);
    ui::connect(ListBox4, &QListWidget::itemDoubleClicked, this, &TOrdETotForm::ListBox4DblClick);
    ui::connect(ButtonAggiorna, &QPushButton::clicked, this, &TOrdETotForm::ButtonAggiornaClick);
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, &TOrdETotForm::ButtonChiudiClick);
}

TOrdETotForm::~TOrdETotForm() = default;

void TOrdETotForm::creaControlli()
{
    ListBox1 = lista(this, "ListBox1");
    Label1 = etichetta(this, "Label1", QStringLiteral("Campi disponibili:"), ListBox1);

    GroupBox1 = new QGroupBox(QStringLiteral("Chiave di ordinamento:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ListBox2 = lista(GroupBox1, "ListBox2");
    Label2 = etichetta(GroupBox1, "Label2", QStringLiteral("Chiave:"), ListBox2);
    RadioGroup1 = new QGroupBox(QStringLiteral("Criterio di ordinamento:"), GroupBox1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioCrescente = new QRadioButton(QStringLiteral("Crescente"), RadioGroup1);
    RadioCrescente->setObjectName(QStringLiteral("RadioCrescente"));
    RadioDecrescente = new QRadioButton(QStringLiteral("Decrescente"), RadioGroup1);
    RadioDecrescente->setObjectName(QStringLiteral("RadioDecrescente"));
    auto* criteri = new QButtonGroup(RadioGroup1);
    criteri->setObjectName(QStringLiteral("RadioGroup1Items"));
    criteri->addButton(RadioCrescente, 0);
    criteri->addButton(RadioDecrescente, 1);
    auto* radio = new QHBoxLayout(RadioGroup1);
    radio->addWidget(RadioCrescente);
    radio->addWidget(RadioDecrescente);
    radio->addStretch(1);
    auto* chiave = new QVBoxLayout(GroupBox1);
    chiave->addWidget(Label2);
    chiave->addWidget(ListBox2, 1);
    chiave->addWidget(RadioGroup1);

    ListBox3 = lista(this, "ListBox3");
    Label3 = etichetta(this, "Label3", QStringLiteral("Campi numerici:"), ListBox3);

    GroupBox2 = new QGroupBox(QStringLiteral("Campi con totali alla fine:"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ListBox4 = lista(GroupBox2, "ListBox4");
    Label4 = etichetta(GroupBox2, "Label4", QStringLiteral("Campi con totali:"), ListBox4);
    auto* totali = new QVBoxLayout(GroupBox2);
    totali->addWidget(Label4);
    totali->addWidget(ListBox4, 1);

    ButtonAggiorna = pulsante(this, "ButtonAggiorna", QStringLiteral("&Aggiorna"));
    ButtonChiudi = pulsante(this, "ButtonChiudi", QStringLiteral("Ch&iudi"));
    setCancelButton(ButtonChiudi);

    auto* disponibili = new QVBoxLayout;
    disponibili->addWidget(Label1);
    disponibili->addWidget(ListBox1, 1);
    auto* numerici = new QVBoxLayout;
    numerici->addWidget(Label3);
    numerici->addWidget(ListBox3, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(ButtonAggiorna);
    pulsanti->addWidget(ButtonChiudi);

    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(10, 10, 10, 10);
    griglia->setHorizontalSpacing(12);
    griglia->setVerticalSpacing(10);
    griglia->addLayout(disponibili, 0, 0);
    griglia->addWidget(GroupBox1, 0, 1);
    griglia->addLayout(numerici, 1, 0);
    griglia->addWidget(GroupBox2, 1, 1);
    griglia->addLayout(pulsanti, 2, 0, 1, 2);
    griglia->setRowMinimumHeight(2, ButtonAggiorna->sizeHint().height() + 6);
    // Gives the key lists three parts of the spare height and the totals lists two.
    griglia->setRowStretch(0, 3);
    griglia->setRowStretch(1, 2);
    griglia->setColumnStretch(0, 1);
    griglia->setColumnStretch(1, 1);
}

void TOrdETotForm::aggiungi(QListWidget* lista, int campo)
{
    // The field number goes with the item in Qt::UserRole, and CampiDi reads it back when the
    // codes are rewritten.
    auto* voce = new QListWidgetItem(risposta_->fieldByNumber(campo)->fieldName(), lista);
    voce->setData(Qt::UserRole, campo);
}

void TOrdETotForm::riempiListe(int campiOrdinabili)
{
    const int campi = risposta_->fieldCount();
    // A negative campiOrdinabili means every field; a larger one is cut to the field count. For
    // example, with 12 fields and 8 sortable, fields 8 to 11 never reach ListBox1 or ListBox2, but
    // can still appear in the totals lists.
    const int chiavi = campiOrdinabili < 0 ? campi : std::min(campiOrdinabili, campi);

    Criterio = kCrescente;
    for (int campo = 0; campo < campi; ++campo) {
        // One column code above 9999 is enough to open the dialog on Decrescente; the direction is
        // one for the whole key, not per field.
        if (codici_->Codice(campo) > 9999)
            Criterio = kDecrescente;
    }
    (Criterio == kDecrescente ? RadioDecrescente : RadioCrescente)->setChecked(true);

    // Keys in position order; a position held twice keeps both fields, the
    // lower field number first, rather than losing one from every list.
    std::multimap<int, int> posizioni;
    for (int campo = 0; campo < campi; ++campo) {
        const db::Field* f = risposta_->fieldByNumber(campo);
        const int posizione = CodiciColonna::PosizioneOrdinamento(codici_->Codice(campo));
        // Fields with a sort position wait in the multimap. Other sortable fields within the limit
        // go straight to "Campi disponibili:". Memo, Blob and fields past the limit go to neither
        // list.
        if (posizione > 0 && campo < chiavi && ordinabile(f->dataType()))
            posizioni.emplace(posizione, campo);
        else if (campo < chiavi && ordinabile(f->dataType()))
            aggiungi(ListBox1, campo);
    }
    for (const auto& [posizione, campo] : posizioni) {
        // Positions are taken in ascending order until the key is full. Any further positioned
        // fields are appended to "Campi disponibili:" after the unpositioned ones, so none is
        // lost.
        if (ListBox2->count() < MassimoChiavi)
            aggiungi(ListBox2, campo);
        else
            aggiungi(ListBox1, campo);
    }
    for (int campo = 0; campo < campi; ++campo) {
        // A field already marked for totals goes to "Campi con totali:" whatever its type. Only
        // the unmarked fields are filtered to numeric ones for "Campi numerici:".
        if (codici_->Totale(campo))
            aggiungi(ListBox4, campo);
        else if (CampoNumerico(risposta_->fieldByNumber(campo)->dataType()))
            aggiungi(ListBox3, campo);
    }
}

void TOrdETotForm::sposta(QListWidget* da, QListWidget* a)
{
    const QList<QListWidgetItem*> scelti = da->selectedItems();
    if (scelti.isEmpty())
        return;
    // The item is moved, not copied, to the end of the target list. Its field number moves with
    // it, so the new order is the key order.
    a->addItem(da->takeItem(da->row(scelti.first())));
    // Clearing the source selection means a second double click on empty space moves nothing.
    da->clearSelection();
}

void TOrdETotForm::ListBox1DblClick()
{
    // The selection is checked before the limit, so a double click with nothing selected shows no
    // warning.
    if (ListBox1->selectedItems().isEmpty())
        return;
    if (ListBox2->count() >= MassimoChiavi) {
        ui::messageBox(kTroppiCampiInChiave, ui::MessageKind::Warning);
        return;
    }
    sposta(ListBox1, ListBox2);
}

void TOrdETotForm::ListBox2DblClick()
{
    sposta(ListBox2, ListBox1);
}

void TOrdETotForm::ListBox3DblClick()
{
    sposta(ListBox3, ListBox4);
}

void TOrdETotForm::ListBox4DblClick()
{
    sposta(ListBox4, ListBox3);
}

QList<int> TOrdETotForm::CampiDi(const QListWidget& lista)
{
    QList<int> campi;
    for (int i = 0; i < lista.count(); ++i)
        campi << lista.item(i)->data(Qt::UserRole).toInt();
    return campi;
}

void TOrdETotForm::ButtonAggiornaClick()
{
    Criterio = RadioDecrescente->isChecked() ? kDecrescente : kCrescente;
    const QList<int> chiave = CampiDi(*ListBox2);
    const QList<int> totali = CampiDi(*ListBox4);
    for (int campo = 0; campo < risposta_->fieldCount(); ++campo) {
        // The key position is the field's index in "Chiave:" plus one, and 0 for a field not in it
        // (indexOf gives -1). For example, a key list of fields 3 then 0 gives field 3 position 1,
        // field 0 position 2 and every other field 0. Every field's code is rewritten, and all
        // share the one direction.
        codici_->SettaCodice(campo, CodiceRiscritto(codici_->Codice(campo), static_cast<int>(chiave.indexOf(campo)) + 1,
                                                    Criterio == kDecrescente, totali.contains(campo)));
    }
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TOrdETotForm::ButtonChiudiClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

bool OrdinaETotali(TIBLQueryForm& form, const QString& tabellaPrincipale)
{
    TIBFQuerForm& generatore = *form.Generatore;
    db::DataSet* mostrata = form.Risposta();
    // With no open answer the dialog is never shown and false is returned.
    if (!mostrata->active())
        return false;
    SalvaAspetto(form.TabAspRTmp, *mostrata, generatore.Codici);

    // A sort the archive refuses must not leave codes that claim it.
    const CodiciColonna codiciPrima = generatore.Codici;
    int scelta = 2;
    {
        // The dialog is scoped so that it is destroyed before the answer is sorted again.
        TOrdETotForm dialogo(&form, mostrata, &generatore.Codici, form.Ditta,
                             CampiOrdinabili(*mostrata, form.TabRispTmp));
        dialogo.setFont(form.font());
        dialogo.ShowModal();
        scelta = dialogo.Scelta;
    }

    if (scelta == 1) {
        form.StampaAggiornata = false;
        mostrata->disableControls();
        // The scope guard re-enables the answer's controls even when sorting throws.
        const auto riprendi = qScopeGuard([mostrata] { mostrata->enableControls(); });
        try {
            const RichiestaOrdinamento richiesta{&form.TabRispTmp, &generatore, &form.TabIntTmp, tabellaPrincipale,
                                                 form.DirectoryLavoro};
            if (OrdinaRisposta(richiesta) == EsitoOrdinamento::Ordinata) {
                // The advice is asked for only after a sort that succeeded, and shown only when it
                // has text.
                const QString avviso = AvvisoOrdineSomma(richiesta);
                if (!avviso.isEmpty())
                    ui::messageBox(avviso, ui::MessageKind::Information);
            }
        } catch (const std::exception& errore) {
            // Puts the codes back as they were before the dialog, so no column claims a sort or
            // total that was not applied.
            generatore.Codici = codiciPrima;
            ui::messageBox(QStringLiteral("Impossibile ordinare la risposta: ") + ui::exceptionText(errore),
                           ui::MessageKind::Error);
        }
    }

    // The shown answer may be a new data set or have new fields; its layout
    // comes back from the table kept before the dialog, and the grid is
    // bound again so its columns take it.
    // Binding the grid again tells the window its columns changed; only a
    // new sort makes the printed report out of date.
    const bool stampaAggiornata = form.StampaAggiornata;
    db::DataSet* dopo = form.Risposta();
    if (dopo->active())
        RiapplicaAspetto(form.TabAspRTmp, *dopo);
    // Clearing first makes the second call a real change even when dopo is the same data set as
    // before, so the grid's columns are rebuilt.
    form.DataSource2.setDataSet(nullptr);
    form.DataSource2.setDataSet(dopo);
    form.StampaAggiornata = stampaAggiornata;
    return scelta == 1;
}

} // namespace query
