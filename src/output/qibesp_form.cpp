/*
 * Dialog for exporting a query answer: it chooses a text, table or one of two spreadsheet formats,
 * plus the target file and folder, the separator and a spreadsheet program. The constructor builds
 * the controls, fills in the name and separator from the caller's strings, and loads the settings
 * remembered for the company through parametri_. It then runs EditTipoExportClick to fit the
 * controls to the default text format. Switching format rewrites the file name from nomeRicordato_
 * and shows only the controls that format uses. On OK or "Apri Excel", restituisci writes the path
 * plus name and the separator into the caller's strings, sets TipoExport and saves settings before
 * closing.
 */
#include "output/qibesp_form.h"

#include "os/host_folder.h"
#include "os/native_path.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"
#include "ui/radio_group.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace output {

namespace {

// Indices of the format radio group, in the order its items are added.
enum Tipo { kTesto = 0, kTabella = 1, kExcel = 2, kExcelX = 3 };

// Codes handed back in TipoExport, indexed by Tipo.
const QString kCodiciTipo[] = {QStringLiteral("Testo"), QStringLiteral("IB"), QStringLiteral("Excel"),
                               QStringLiteral("ExcelX")};

// Replaces the text from the last dot onward, or appends: "DATI.txt" with ".xls" gives "DATI.xls",
// and "DATI" gives "DATI.xls".
QString conEstensione(const QString& nome, const QString& estensione)
{
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    return (punto >= 0 ? nome.left(punto) : nome) + estensione;
}

// Accepts either kind of separator, since folders may be typed or picked in either form.
bool finisceConSeparatore(const QString& cartella)
{
    return cartella.endsWith(QLatin1Char('\\')) || cartella.endsWith(QLatin1Char('/'));
}

} // namespace

TQIBEspForm::TQIBEspForm(QWidget* owner, environment::TTabXForm* ambiente, const QString& ditta,
                         QString& separatore, QString& nomeFile)
    : ui::Form(owner)
    , Ditta(ditta)
    , parametri_(ambiente, ditta)
    , separatore_(separatore)
    , nomeFile_(nomeFile)
{
    setObjectName(QStringLiteral("QIBEspForm"));
    setCaption(QStringLiteral("Esporta - Ditta: ") + ditta);
    setPosition(ui::Position::ScreenCenter);
    QFont grassetto = font();
    grassetto.setBold(true);
    setFont(grassetto);
    creaControlli();

    // The name is set before nomeRicordato_ is read back from the edit, so the remembered name is
    // the given one, kept whole by mettiNome.
    mettiNome(nomeFile);
    // The separator is a single character.
    EditSeparatore->setMaxLength(1);
    EditSeparatore->setText(separatore);
    nomeRicordato_ = EditNomeFile->text();
    caricaParametri();
    // Runs last, after settings are loaded, so the default text format shows its controls and puts
    // back the remembered name.
    EditTipoExportClick();
}

TQIBEspForm::~TQIBEspForm() = default;

void TQIBEspForm::creaControlli()
{
    ButtonNomeFile = ui::namedButton(this, QStringLiteral("ButtonNomeFile"), QStringLiteral("Nome del File"), 16);
    EditNomeFile = new QLineEdit(this);
    EditNomeFile->setObjectName(QStringLiteral("EditNomeFile"));
    ButtonPercorso = ui::namedButton(this, QStringLiteral("ButtonPercorso"), QStringLiteral("&Selez.Percorso"), 16);
    EditPercorso = new QLineEdit(this);
    EditPercorso->setObjectName(QStringLiteral("EditPercorso"));
    ButtonEsegExcel = ui::namedButton(this, QStringLiteral("ButtonEsegExcel"), QStringLiteral("&Eseguibile Excel"), 16);
    EditEseguibileExcel = new QLineEdit(this);
    EditEseguibileExcel->setObjectName(QStringLiteral("EditEseguibileExcel"));
    ButtonExcelPreimpostato =
        ui::namedButton(this, QStringLiteral("ButtonExcelPreimpostato"), QStringLiteral("Excel preimpostato"), 16);
    EditExcelPreimpostato = new QLineEdit(this);
    EditExcelPreimpostato->setObjectName(QStringLiteral("EditExcelPreimpostato"));
    ButtonSeparatore = ui::namedButton(this, QStringLiteral("ButtonSeparatore"),
                                       QStringLiteral("Simbolo di separazione campi"), 16);
    EditSeparatore = new QLineEdit(this);
    EditSeparatore->setObjectName(QStringLiteral("EditSeparatore"));
    EditSeparatore->setMaximumWidth(40);
    ButtonLunghezzaFissa = new QCheckBox(QStringLiteral("Imposta i campi a lunghezza fissa"), this);
    ButtonLunghezzaFissa->setObjectName(QStringLiteral("ButtonLunghezzaFissa"));
    CheckStampaMemoEstesi = new QCheckBox(QStringLiteral("Esporta campi memo estesi"), this);
    CheckStampaMemoEstesi->setObjectName(QStringLiteral("CheckStampaMemoEstesi"));
    EditTipoExport = new ui::RadioGroup(QString(), {QStringLiteral("Formato Testo"), QStringLiteral("Tabella Interbase"),
                                                    QStringLiteral("Excel"), QStringLiteral("Excel X")},
                                        1, this);
    EditTipoExport->setObjectName(QStringLiteral("EditTipoExport"));
    // Text is the starting format.
    EditTipoExport->setItemIndex(kTesto);
    BitBtnApriExcel = ui::namedButton(this, QStringLiteral("BitBtnApriExcel"), QStringLiteral("Apri Excel"), 16);
    OKBtn = ui::namedButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 32);
    CancelBtn = ui::namedButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Annulla"), 16);
    // Cancel ends with mrCancel without going through restituisci, so the caller's strings and
    // saved settings stay as they were.
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);
    setButtonResult(CancelBtn, ui::mrCancel);

    auto* campi = new QGridLayout;
    campi->setHorizontalSpacing(8);
    int riga = 0;
    // Puts a button in column 0 and its field in column 1, then moves to the next row.
    const auto coppia = [&](QPushButton* pulsante, QWidget* testo) {
        campi->addWidget(pulsante, riga, 0);
        campi->addWidget(testo, riga, 1);
        ++riga;
    };
    coppia(ButtonNomeFile, EditNomeFile);
    coppia(ButtonPercorso, EditPercorso);
    coppia(ButtonSeparatore, EditSeparatore);
    // The two check boxes span both columns.
    campi->addWidget(ButtonLunghezzaFissa, riga++, 0, 1, 2);
    campi->addWidget(CheckStampaMemoEstesi, riga++, 0, 1, 2);
    coppia(ButtonEsegExcel, EditEseguibileExcel);
    coppia(ButtonExcelPreimpostato, EditExcelPreimpostato);
    campi->setColumnStretch(1, 1);
    campi->setColumnMinimumWidth(1, 260);

    auto* sopra = new QHBoxLayout;
    sopra->addLayout(campi, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(EditTipoExport);
    destra->addStretch(1);
    sopra->addLayout(destra);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BitBtnApriExcel);
    pulsanti->addStretch(1);
    pulsanti->addWidget(OKBtn);
    pulsanti->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(sopra);
    layout->addStretch(1);
    layout->addLayout(pulsanti);

    // The name and separator buttons only move focus to their fields.
    ui::connect(ButtonNomeFile, &QPushButton::clicked, this, [this] { EditNomeFile->setFocus(); });
    ui::connect(ButtonSeparatore, &QPushButton::clicked, this, [this] { EditSeparatore->setFocus(); });
    ui::connect(EditTipoExport, &ui::RadioGroup::itemClicked, this, &TQIBEspForm::EditTipoExportClick);
    ui::connect(ButtonLunghezzaFissa, &QCheckBox::clicked, this, &TQIBEspForm::ButtonLunghezzaFissaClick);
    ui::connect(ButtonPercorso, &QPushButton::clicked, this, &TQIBEspForm::ButtonPercorsoClick);
    ui::connect(ButtonEsegExcel, &QPushButton::clicked, this, &TQIBEspForm::ButtonEsegExcelClick);
    ui::connect(ButtonExcelPreimpostato, &QPushButton::clicked, this, &TQIBEspForm::ButtonExcelPreimpostatoClick);
    ui::connect(OKBtn, &QPushButton::clicked, this, &TQIBEspForm::OKBtnClick);
    ui::connect(BitBtnApriExcel, &QPushButton::clicked, this, &TQIBEspForm::BitBtnApriExcelClick);
}

void TQIBEspForm::mettiNome(const QString& nome)
{
    // Typed names stop at 12 characters, but a longer name the dialog is
    // given or makes itself ("VRUNPNOTA.xlsx") stays whole: a line edit cuts
    // any text to its maximum length, so the limit grows to fit it.
    EditNomeFile->setMaxLength(std::max(12, static_cast<int>(nome.size())));
    EditNomeFile->setText(nome);
}

void TQIBEspForm::caricaParametri()
{
    // The memo flag is stored as "Si" or "No"; any other value reads as unchecked.
    CheckStampaMemoEstesi->setChecked(parametri_.Leggi(QStringLiteral("StampaMemoEstesi")) == QLatin1String("Si"));
    // Folder priority: the export folder if set, else the temporary-tables folder, else the bin
    // folder.
    QString cartella = parametri_.Leggi(QStringLiteral("Directory tabelle temporanee"));
    if (cartella.isEmpty())
        cartella = parametri_.Leggi(QStringLiteral("Directory bin"));
    const QString esportazione = parametri_.Leggi(QStringLiteral("Directory export Query"));
    if (!esportazione.isEmpty())
        cartella = esportazione;
    // Without any folder the file would land wherever the host was started:
    // the host folder is shown instead, so the user sees where it goes.
    EditPercorso->setText(cartella.isEmpty() ? os::hostFolder() : cartella);
    EditEseguibileExcel->setText(parametri_.Leggi(QStringLiteral("Programma riferimento Excel")));
    EditExcelPreimpostato->setText(parametri_.Leggi(QStringLiteral("Excel Preimpostato")));
}

void TQIBEspForm::formActivate()
{
    nomeRicordato_ = EditNomeFile->text();
}

void TQIBEspForm::EditTipoExportClick()
{
    // Text takes the remembered name, table takes the fixed name EXPORT, and the spreadsheet
    // formats take the remembered name with .xls or .xlsx, so "DATI.txt" becomes "DATI.xlsx". An
    // index outside 0..3 leaves the name as it is.
    const int tipo = EditTipoExport->itemIndex();
    const bool testo = tipo == kTesto;
    const bool tabella = tipo == kTabella;
    if (testo)
        mettiNome(nomeRicordato_);
    else if (tabella)
        mettiNome(QStringLiteral("EXPORT"));
    else if (tipo == kExcel || tipo == kExcelX)
        mettiNome(conEstensione(nomeRicordato_, tipo == kExcel ? QStringLiteral(".xls") : QStringLiteral(".xlsx")));
    // Separator, fixed length and memo options apply only to text.
    for (QWidget* controllo : {static_cast<QWidget*>(ButtonSeparatore), static_cast<QWidget*>(EditSeparatore),
                               static_cast<QWidget*>(ButtonLunghezzaFissa),
                               static_cast<QWidget*>(CheckStampaMemoEstesi)}) {
        controllo->setVisible(testo);
        controllo->setEnabled(testo);
    }
    // A table export has no folder, so the folder controls are hidden for it.
    EditPercorso->setVisible(!tabella);
    EditPercorso->setEnabled(!tabella);
    ButtonPercorso->setVisible(!tabella);
    ButtonPercorso->setEnabled(!tabella);
    ButtonNomeFile->setText(tabella ? QStringLiteral("Nome Tabella") : QStringLiteral("Nome del File"));
}

void TQIBEspForm::ButtonLunghezzaFissaClick()
{
    // Fixed length swaps ";" for "|" and back; any other separator the user typed is left alone.
    if (ButtonLunghezzaFissa->isChecked() && EditSeparatore->text() == QLatin1String(";"))
        EditSeparatore->setText(QStringLiteral("|"));
    else if (!ButtonLunghezzaFissa->isChecked() && EditSeparatore->text() == QLatin1String("|"))
        EditSeparatore->setText(QStringLiteral(";"));
}

void TQIBEspForm::ButtonPercorsoClick()
{
    // The folder dialog starts at the current folder in native form, or at its own default when
    // the field is empty.
    const QString partenza = EditPercorso->text().isEmpty() ? QString() : os::NativePath(EditPercorso->text()).path();
    QString cartella = ui::folderName(this, QStringLiteral("Selez.Percorso"), partenza);
    if (cartella.isEmpty())
        return;
    const QFileInfo info(cartella);
    // An existing file is refused, and a missing folder is created only after the user confirms.
    if (info.exists() && !info.isDir()) {
        ui::messageBox(QStringLiteral("\"%1\" non è una cartella").arg(cartella), ui::MessageKind::Error);
        return;
    }
    if (!info.exists()) {
        if (ui::messageBox(QStringLiteral("La cartella \"%1\" non esiste. Crearla?").arg(cartella),
                           ui::MessageKind::Confirmation, ui::ButtonYes | ui::ButtonNo) != ui::mrYes)
            return;
        // mkpath also creates any missing parent folders.
        if (!QDir().mkpath(cartella)) {
            ui::messageBox(QStringLiteral("Impossibile creare la cartella \"%1\"").arg(cartella),
                           ui::MessageKind::Error);
            return;
        }
    }
    // A separator is added because restituisci joins folder and name directly: "C:/Export/" plus
    // "DATI.txt".
    if (!finisceConSeparatore(cartella))
        cartella += QLatin1Char('/');
    EditPercorso->setText(cartella);
    // Only a picked folder is saved here; a path typed into the field is not stored.
    parametri_.Scrivi(QStringLiteral("Directory export Query"), cartella);
}

void TQIBEspForm::ButtonEsegExcelClick()
{
    // A spreadsheet program here is any executable file, not an ".exe".
    const QString programma =
        ui::openFileName(this, QStringLiteral("Eseguibile Excel"), QStringLiteral("File eseguibili (*)"));
    if (programma.isEmpty())
        return;
    const QFileInfo info(programma);
    // The chosen file must exist as a file and be executable, whatever its extension.
    if (!info.isFile() || !info.isExecutable()) {
        ui::messageBox(QStringLiteral("\"%1\" non è un programma eseguibile").arg(programma), ui::MessageKind::Warning);
        return;
    }
    EditEseguibileExcel->setText(programma);
}

void TQIBEspForm::ButtonExcelPreimpostatoClick()
{
    const QString cartella = ui::openFileName(this, QStringLiteral("Excel preimpostato"),
                                              QStringLiteral("Cartelle di lavoro Excel (*.xls *.xlsx);;Tutti i file (*)"));
    if (!cartella.isEmpty())
        EditExcelPreimpostato->setText(cartella);
}

void TQIBEspForm::restituisci(ui::ModalResult risultato)
{
    // Folder and name are joined as they stand; when a table is chosen, the hidden folder field
    // still prefixes the name.
    nomeFile_ = EditPercorso->text() + EditNomeFile->text();
    separatore_ = EditSeparatore->text();
    const int tipo = EditTipoExport->itemIndex();
    // An index outside 0..3 gives an empty TipoExport.
    TipoExport = tipo >= 0 && tipo < 4 ? kCodiciTipo[tipo] : QString();
    StampaMemoEstesi = CheckStampaMemoEstesi->isChecked();
    // Settings are saved on both OK and Apri Excel, but not on cancel.
    parametri_.Scrivi(QStringLiteral("StampaMemoEstesi"), StampaMemoEstesi ? QStringLiteral("Si") : QStringLiteral("No"));
    parametri_.Scrivi(QStringLiteral("Programma riferimento Excel"), EditEseguibileExcel->text());
    parametri_.Scrivi(QStringLiteral("Excel Preimpostato"), EditExcelPreimpostato->text());
    // The result is set last, after every output has been filled.
    setModalResult(risultato);
}

void TQIBEspForm::OKBtnClick()
{
    restituisci(ui::mrOk);
}

void TQIBEspForm::BitBtnApriExcelClick()
{
    // With no program set, the dialog closes without calling restituisci, so nothing is written
    // back or saved.
    if (EditEseguibileExcel->text().isEmpty()) {
        ui::messageBox(QStringLiteral("Impostare prima l'eseguibile Excel"), ui::MessageKind::Warning);
        closeWithoutResult();
        return;
    }
    // Same outputs as OK, but with its own result so the caller can tell the two apart.
    restituisci(kRisultatoApriExcel);
}

} // namespace output
