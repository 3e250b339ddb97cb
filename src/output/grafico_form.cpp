/*
 * A chart dialog over a query answer. The X combo is filled once from CampiAsseX, and the Y combo
 * is refilled from CampiValore whenever X changes. Extra value fields are chosen in a pick mode
 * that swaps which controls are visible. Having extra fields decides which chart-type group is
 * enabled, x/y or x/y/z, and Visualizza reads that choice back from the enabled state. Visualizza
 * rebuilds GRAFTMP.DB, opens the template for the chosen type in the print engine, points its
 * first table at that file, sets the title and axis formulas and shows the chart in a window.
 * tabellaUsata_ makes the work table be released once, on close or on destruction.
 */
#include "output/grafico_form.h"

#include "db/dataset.h"
#include "output/chart_table.h"
#include "output/folder_text.h"
#include "printengine/print_engine.h"
#include "query/stat_bar_form.h"
#include "query/work_table_reservation.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"
#include "ui/radio_group.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace output {

namespace {

// ListBox1 sits right of the Y combo and shows the chosen extra fields; ListBox2 covers the left
// column in pick mode only. vistaScelta puts both back at these places.
const QRect kListBox1(280, 48, 225, 65);
const QRect kListBox2(8, 91, 225, 200);


} // namespace

TGraficoForm::TGraficoForm(QWidget* owner, const QString& ditta, const QString& directoryBin,
                           const QString& directoryLavoro, db::DataSet* risposta)
    : ui::Form(owner)
    , Ditta(ditta)
    , DirectoryBin(directoryBin)
    , DirectoryLavoro(directoryLavoro)
    , risposta_(risposta)
{
    setObjectName(QStringLiteral("GraficoForm"));
    setCaption(QStringLiteral("Elaborazione grafici"));
    setPosition(ui::Position::ScreenCenter);
    setClientSize(680, 470);
    creaControlli();
    // The combo starts blank, so Visualizza and the extra-fields button refuse to go on until an X
    // field is picked.
    EditDescrizione1->addItems(CampiAsseX(*risposta_));
    EditDescrizione1->setCurrentIndex(-1);
    // The engine is opened here, before any PEOpenPrintJob that ButtonVisualizzaClick makes.
    printengine::PEOpenEngine();
}

TGraficoForm::~TGraficoForm()
{
    // formClose also releases the table; the flag in rilasciaTabella makes whichever call comes
    // second do nothing.
    rilasciaTabella();
}

void TGraficoForm::creaControlli()
{
    // Each helper makes a child of the form at a fixed place, and the form owns and deletes it.
    const auto testo = [this](const char* nome, const QRect& dove) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(nome));
        edit->setGeometry(dove);
        return edit;
    };
    const auto pulsante = [this](const char* nome, const QString& testo, const QRect& dove) {
        QPushButton* button = ui::namedButton(this, QLatin1String(nome), testo);
        button->setGeometry(dove);
        return button;
    };
    Label1 = ui::namedLabel(this, QStringLiteral("Label1"), QStringLiteral("Campo descrizione asse x:"));
    Label1->setGeometry(8, 6, 225, 16);
    EditDescrizione1 = new QComboBox(this);
    EditDescrizione1->setObjectName(QStringLiteral("EditDescrizione1"));
    EditDescrizione1->setGeometry(8, 22, 225, 22);
    Label2 = ui::namedLabel(this, QStringLiteral("Label2"), QStringLiteral("Campo valori asse y:"));
    Label2->setGeometry(8, 48, 225, 16);
    EditValore = new QComboBox(this);
    EditValore->setObjectName(QStringLiteral("EditValore"));
    EditValore->setGeometry(8, 64, 225, 22);
    ButtonCampiValoriAggiuntivi = pulsante("ButtonCampiValoriAggiuntivi", QStringLiteral("&Campi valori aggiunti"),
                                           QRect(280, 20, 225, 25));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(kListBox1);
    ListBox1->setEnabled(false);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::MultiSelection);
    ListBox2->setGeometry(kListBox2);
    ListBox2->hide();

    ButtonTitolo = pulsante("ButtonTitolo", QStringLiteral("&Titolo grafico"), QRect(8, 124, 130, 25));
    EditTitolo = testo("EditTitolo", QRect(145, 126, 527, 22));
    ButtonDescrAsseX = pulsante("ButtonDescrAsseX", QStringLiteral("Descrizione asse &x"), QRect(8, 152, 130, 25));
    EditDescrAsseX = testo("EditDescrAsseX", QRect(145, 154, 527, 22));
    ButtonDescrAsseY = pulsante("ButtonDescrAsseY", QStringLiteral("Descrizione asse &y"), QRect(8, 180, 130, 25));
    EditDescrAsseY = testo("EditDescrAsseY", QRect(145, 182, 527, 22));
    ButtonDescrAsseZ = pulsante("ButtonDescrAsseZ", QStringLiteral("Descrizione asse &z"), QRect(8, 208, 130, 25));
    EditDescrAsseZ = testo("EditDescrAsseZ", QRect(145, 210, 527, 22));

    // Two columns; index -1 means no type is chosen, which Visualizza refuses. RadioGroup2 below
    // stays disabled until extra fields are picked.
    RadioGroup1 = new ui::RadioGroup(QStringLiteral("Tipo grafico (valori x/y)"),
                                     {QStringLiteral("Normale"), QStringLiteral("Normale 3D"), QStringLiteral("A linee"),
                                      QStringLiteral("A barre"), QStringLiteral("A torta")},
                                     2, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 240, 235, 100);
    RadioGroup1->setItemIndex(-1);
    RadioGroup2 = new ui::RadioGroup(
        QStringLiteral("Tipo grafico (valori x/y/z)"),
        {QStringLiteral("Normale"), QStringLiteral("Normale 3D"), QStringLiteral("In pila"), QStringLiteral("In pila 3D"),
         QStringLiteral("Percentuali"), QStringLiteral("Percentuali 3D"), QStringLiteral("A linee"), QStringLiteral("Area"),
         QStringLiteral("A barre 3D"), QStringLiteral("A torta con torte a dim. fissa"),
         QStringLiteral("A torta con torte a dim. proporz.")},
        2, this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(250, 240, 422, 170);
    RadioGroup2->setItemIndex(-1);
    RadioGroup2->setEnabled(false);
    RadioGroup3 = new ui::RadioGroup(QStringLiteral("Orientamento"),
                                     {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1, this);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->setGeometry(8, 346, 125, 64);
    // Index 0 is the default for both orientation and order; index 1 (Verticale, Originale) is
    // passed on as true.
    RadioGroup3->setItemIndex(0);
    RadioGroup4 = new ui::RadioGroup(QStringLiteral("Ordinamento"),
                                     {QStringLiteral("Ordina"), QStringLiteral("Originale")}, 1, this);
    RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
    RadioGroup4->setGeometry(138, 346, 105, 64);
    RadioGroup4->setItemIndex(0);

    ButtonVisualizza = pulsante("ButtonVisualizza", QStringLiteral("&Visualizza"), QRect(490, 430, 88, 27));
    ButtonChiudi = pulsante("ButtonChiudi", QStringLiteral("Ch&iudi"), QRect(584, 430, 88, 27));
    ButtonOK = pulsante("ButtonOK", QStringLiteral("OK"), QRect(240, 91, 85, 27));
    ButtonCancel = pulsante("ButtonCancel", QStringLiteral("Annulla"), QRect(240, 124, 85, 27));
    ButtonOK->hide();
    ButtonCancel->hide();

    // Changing the X or Y field resets the captions and any extra fields, since they were chosen
    // for the old fields.
    ui::connect(EditDescrizione1, &QComboBox::currentIndexChanged, this, [this] { EditDescrizione1Change(); });
    ui::connect(EditValore, &QComboBox::currentIndexChanged, this, [this] { EditValoreChange(); });
    ui::connect(ButtonCampiValoriAggiuntivi, &QPushButton::clicked, this,
                &TGraficoForm::ButtonCampiValoriAggiuntiviClick);
    ui::connect(ButtonOK, &QPushButton::clicked, this, &TGraficoForm::ButtonOKClick);
    ui::connect(ButtonCancel, &QPushButton::clicked, this, &TGraficoForm::ButtonCancelClick);
    ui::connect(ButtonVisualizza, &QPushButton::clicked, this, &TGraficoForm::ButtonVisualizzaClick);
    ui::connect(ButtonChiudi, &QPushButton::clicked, this, [this] { close(); });
    ui::connect(ButtonTitolo, &QPushButton::clicked, this, [this] { EditTitolo->setFocus(); });
    ui::connect(ButtonDescrAsseX, &QPushButton::clicked, this, [this] { EditDescrAsseX->setFocus(); });
    ui::connect(ButtonDescrAsseY, &QPushButton::clicked, this, [this] { EditDescrAsseY->setFocus(); });
    ui::connect(ButtonDescrAsseZ, &QPushButton::clicked, this, [this] { EditDescrAsseZ->setFocus(); });
}

// Drops the extra fields and goes back to the x/y group; the x/y item chosen before, if any, stays
// selected.
void TGraficoForm::gruppoXY()
{
    ListBox1->clear();
    RadioGroup1->setEnabled(true);
    RadioGroup2->setEnabled(false);
}

void TGraficoForm::EditDescrizione1Change()
{
    // The new Y list leaves out the new X field, and index -1 leaves Y blank, so the Y caption set
    // below is cleared.
    EditValore->clear();
    EditValore->addItems(CampiValore(*risposta_, EditDescrizione1->currentText()));
    EditValore->setCurrentIndex(-1);
    if (ListBox1->count() > 0)
        gruppoXY();
    // Captions default to the field names; the user may overwrite them before Visualizza.
    EditDescrAsseX->setText(EditDescrizione1->currentText());
    EditDescrAsseY->setText(EditValore->currentText());
}

void TGraficoForm::EditValoreChange()
{
    EditDescrAsseY->setText(EditValore->currentText());
    // The extra fields were chosen against the old Y field, so they are dropped.
    if (ListBox1->count() > 0)
        gruppoXY();
}

// true shows the pick list with OK and Annulla and hides the chart controls; false does the
// reverse. The Y combo is locked while picking, so the candidates cannot go stale.
void TGraficoForm::vistaScelta(bool scelta)
{
    for (QWidget* controllo : std::initializer_list<QWidget*>{
             ButtonTitolo, EditTitolo, ButtonDescrAsseX, EditDescrAsseX, ButtonDescrAsseY, EditDescrAsseY,
             ButtonDescrAsseZ, EditDescrAsseZ, RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4, ButtonVisualizza,
             ButtonChiudi})
        controllo->setVisible(!scelta);
    ButtonOK->setVisible(scelta);
    ButtonCancel->setVisible(scelta);
    ListBox2->setVisible(scelta);
    if (scelta)
        ListBox2->setGeometry(kListBox2);
    ListBox1->setGeometry(kListBox1);
    ListBox1->setEnabled(scelta);
    EditValore->setEnabled(!scelta);
}

void TGraficoForm::ButtonCampiValoriAggiuntiviClick()
{
    // The candidates depend on both fields, so both must be chosen first.
    if (EditDescrizione1->currentText().isEmpty() || EditValore->currentText().isEmpty()) {
        ui::messageBox(QStringLiteral("Impostare prima i Campi relativi alle coordinate X e Y"),
                       ui::MessageKind::Warning);
        return;
    }
    ListBox2->clear();
    // CampiValore already leaves out X, and Y is skipped here; with value fields Importo, Quantita
    // and Sconto and Y Importo, the list is Quantita and Sconto. An earlier selection is not kept.
    for (const QString& campo : CampiValore(*risposta_, EditDescrizione1->currentText())) {
        if (campo != EditValore->currentText())
            ListBox2->addItem(campo);
    }
    vistaScelta(true);
}

void TGraficoForm::ButtonOKClick()
{
    ListBox1->clear();
    for (int i = 0; i < ListBox2->count(); ++i) {
        if (ListBox2->item(i)->isSelected())
            ListBox1->addItem(ListBox2->item(i)->text());
    }
    vistaScelta(false);
    // With any extra field the x/y/z group is enabled and the x/y selection cleared; with none it
    // is the other way round. Visualizza reads the template set from RadioGroup2's enabled state.
    const bool aggiunti = ListBox1->count() > 0;
    RadioGroup1->setEnabled(!aggiunti);
    RadioGroup2->setEnabled(aggiunti);
    (aggiunti ? RadioGroup1 : RadioGroup2)->setItemIndex(-1);
}

void TGraficoForm::ButtonCancelClick()
{
    // Cancelling keeps ListBox1 and the enabled group as they were.
    vistaScelta(false);
}

void TGraficoForm::ButtonVisualizzaClick()
{
    if (EditDescrizione1->currentText().isEmpty() || EditValore->currentText().isEmpty()) {
        ui::messageBox(QStringLiteral("Dati non sufficienti per la creazione del grafico!\rVerificare e correggere"),
                       ui::MessageKind::Warning);
        return;
    }
    // The template set follows which group is enabled, not the count in ListBox1.
    const bool xyz = RadioGroup2->isEnabled();
    const int tipo = (xyz ? RadioGroup2 : RadioGroup1)->itemIndex();
    if (tipo < 0) {
        ui::messageBox(QStringLiteral("Selezionare il tipo grafico da visualizzare!"), ui::MessageKind::Warning);
        return;
    }

    // The table is defined and made again empty on every Visualizza; tabellaUsata_ is set only
    // after RicreaTabella returns, so a failed reservation is never released.
    DefinisciTabellaGrafico(TabGrafTmp);
    query::RicreaTabella(TabGrafTmp, ConBarraFinale(DirectoryLavoro) + QStringLiteral("QUERY\\RISPTMP\\GRAFTMP"),
                         QStringLiteral("GRAFTMP.DB"));
    tabellaUsata_ = true;
    QStringList aggiunti;
    for (int i = 0; i < ListBox1->count(); ++i)
        aggiunti << ListBox1->item(i)->text();
    {
        // The progress window lives only in this block and is closed before the engine opens the
        // template.
        query::TStatBarForm avanzamento(this);
        avanzamento.setCaption(QStringLiteral("Preparazione del grafico in corso..."));
        avanzamento.Show();
        RiempiTabellaGrafico(*risposta_, EditDescrizione1->currentText(), EditValore->currentText(), aggiunti,
                             RadioGroup4->itemIndex() == 1, TabGrafTmp,
                             [&](int percento) { avanzamento.SettaProgresso(percento); });
    }
    // Closed before the print engine reads the file.
    TabGrafTmp.close();

    const QString modello = ModelloGrafico(xyz, tipo, RadioGroup3->itemIndex() == 1);
    // For example, DirectoryBin "C:\Prog" gives "C:\Prog\report\" followed by the template; an
    // index out of range gives an empty template, and the path then ends at the folder.
    const QByteArray percorso = (ConBarraFinale(DirectoryBin) + QStringLiteral("report\\") + modello).toUtf8();
    const short lavoro = printengine::PEOpenPrintJob(percorso.constData());
    // A job number of 0 is taken as failure here and warned about.
    if (lavoro == 0)
        ui::messageBox(QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato"),
                       ui::MessageKind::Warning);
    // The template's first table is pointed at the work table's real folder and file name, which
    // may differ from GRAFTMP.DB when it was reserved under another name.
    const printengine::PETableLocation dove =
        printengine::makeTableLocation(ConBarraFinale(TabGrafTmp.folder()) + TabGrafTmp.fileName());
    printengine::PESetNthTableLocation(lavoro, 0, &dove);
    // Each text goes in quoted: a title O'Neil becomes 'O''Neil', and an empty axis caption
    // becomes "' '".
    printengine::PESetFormula(lavoro, "Titolo", FormulaTitolo(EditTitolo->text()).toUtf8().constData());
    printengine::PESetFormula(lavoro, "DescrizioneX", FormulaAsse(QStringLiteral("X"), EditDescrAsseX->text()).toUtf8().constData());
    printengine::PESetFormula(lavoro, "DescrizioneY", FormulaAsse(QStringLiteral("Y"), EditDescrAsseY->text()).toUtf8().constData());
    printengine::PESetFormula(lavoro, "DescrizioneZ", FormulaAsse(QStringLiteral("Z"), EditDescrAsseZ->text()).toUtf8().constData());
    // The chart appears in its own window at a fixed place and size; the job is started and then
    // closed.
    printengine::PEOutputToWindow(lavoro, "STAMPA GRAFICO", 80, 100, 550, 350, 0, nullptr);
    printengine::PEStartPrintJob(lavoro, false);
    printengine::PEClosePrintJob(lavoro);
}

void TGraficoForm::rilasciaTabella()
{
    // Guards against releasing twice, and against releasing a table that was never reserved
    // because Visualizza was never run.
    if (!tabellaUsata_)
        return;
    tabellaUsata_ = false;
    query::RilasciaTabella(TabGrafTmp, QStringLiteral("GRAFTMP.DB"));
}

void TGraficoForm::formClose(ui::CloseAction& action)
{
    // The close action is left as it is; closing only frees the work table early.
    rilasciaTabella();
}

void MostraGrafico(QWidget* owner, const QFont& carattere, const QString& ditta, const QString& directoryBin,
                   const QString& directoryLavoro, db::DataSet& risposta)
{
    // The dialog lives on the stack, so its destructor releases the work table as soon as
    // ShowModal returns.
    TGraficoForm dialogo(owner, ditta, directoryBin, directoryLavoro, &risposta);
    dialogo.setFont(carattere);
    dialogo.ShowModal();
}

} // namespace output
