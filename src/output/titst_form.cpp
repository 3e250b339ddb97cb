/*
 * Builds and runs the print-settings dialog of the query answer. The constructor creates the
 * controls, fills them from a per-company section of an ini file, and calls RadioGroup1Click so
 * that the shown controls match the stored report kind. Clicks on the kind, on Sfoglia and on OK
 * are wired in creaControlli. OKBtnClick is the only place that writes the ini file and the
 * caller's references; Cancel only sets its result. The note, numbering and title references are
 * kept as members, so the caller's variables must outlive the dialog.
 */
#include "output/titst_form.h"

#include "os/ini_file.h"
#include "os/native_path.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/named_widgets.h"
#include "ui/radio_group.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace output {

namespace {

// One file for every company; each company's settings are in the section named by Ditta.
const QString kFileIni = QStringLiteral("c:\\windows\\trevkan.ini");

// A plain face at the given size, with bold, italic, underline and strike-out turned off
// explicitly.
QFont carattere(const QString& nome, int punti)
{
    QFont font(nome);
    font.setPointSize(punti);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Adds a missing trailing slash, so two folder paths compare equal whether or not one of them ends
// with '/'.
QString conBarra(QString cartella)
{
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

} // namespace

// note is not read here; the notes field starts from the stored default notes instead.
TTitStForm::TTitStForm(QWidget* owner, QString& note, const QString& ditta, bool& numeraPagine, QString& titolo)
    : ui::Form(owner)
    , Ditta(ditta)
    , Carattere(carattere(QStringLiteral("Arial"), 8))
    , FontDialog1(carattere(QStringLiteral("Arial"), 10))
    , note_(note)
    , numeraPagine_(numeraPagine)
    , titolo_(titolo)
{
    setObjectName(QStringLiteral("TitStForm"));
    setCaption(QStringLiteral("Dialog"));
    setPosition(ui::Position::ScreenCenter);
    setClientSize(632, 337);
    // The widgets take this bold face; Carattere is only kept as a value and is copied into
    // FontDialog1 for the advanced kind.
    QFont grassetto(QStringLiteral("BorlandTE"));
    grassetto.setBold(true);
    setFont(grassetto);
    // The controls must exist before the stored settings below are put into them.
    creaControlli();

    const os::IniFile ini(kFileIni);
    EditTitolo->setText(titolo);
    EditNoteDefault->setText(ini.readString(Ditta, QStringLiteral("NoteStampaDefault")));
    // Lines per page default to the text "50" when the key is missing; the value is stored and
    // shown as text and is not checked as a number.
    EditNumeroRigheStQuery->setText(ini.readString(Ditta, QStringLiteral("RigheStampaQuery"), QStringLiteral("50")));
    // The stored indexes are set as they are and written back as they stand at OK.
    RadioGroup1->setItemIndex(ini.readInteger(Ditta, QStringLiteral("TipoStampa"), 0));
    RadioGroup2->setItemIndex(ini.readInteger(Ditta, QStringLiteral("OrientamentoStampa"), 0));
    // Only the exact text "Si" checks the box; any other text, or a missing key, leaves it
    // unchecked.
    CheckStampaMemoEstesi->setChecked(ini.readString(Ditta, QStringLiteral("StampaMemoEstesi"), QStringLiteral("No"))
                                      == QLatin1String("Si"));
    // Page numbering is always on when the dialog opens; the value of numeraPagine passed in is
    // not read.
    CheckNumeraPagine->setChecked(true);
    // It comes after the kind is set so that visibility and font follow it, and before the report
    // name is read, because it clears or overwrites that name.
    RadioGroup1Click();
    EditNomeReport->setText(ini.readString(Ditta, QStringLiteral("ReportQuery")));
}

TTitStForm::~TTitStForm() = default;

void TTitStForm::creaControlli()
{
    LabelTitolo = ui::namedLabel(this, QStringLiteral("LabelTitolo"), QStringLiteral("Titolo:"));
    EditTitolo = new QLineEdit(this);
    EditTitolo->setObjectName(QStringLiteral("EditTitolo"));
    LabelNoteDefault = ui::namedLabel(this, QStringLiteral("LabelNoteDefault"), QStringLiteral("Note def.:"));
    EditNoteDefault = new QLineEdit(this);
    EditNoteDefault->setObjectName(QStringLiteral("EditNoteDefault"));
    RadioGroup1 = new ui::RadioGroup(QStringLiteral("Tipo report:"),
                                     {QStringLiteral("Avanzato personalizzabile (tecn. Combit (R))"),
                                      QStringLiteral("Semplice personalizzabile (tecn. Combit (R))"),
                                      QStringLiteral("Semplice/Veloce (tecn. Cristal Report (TM))")},
                                     1, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    CheckNumeraPagine = new QCheckBox(QStringLiteral("Numera pagine"), this);
    CheckNumeraPagine->setObjectName(QStringLiteral("CheckNumeraPagine"));
    CheckStampaMemoEstesi = new QCheckBox(QStringLiteral("Stampa campi memo estesi"), this);
    CheckStampaMemoEstesi->setObjectName(QStringLiteral("CheckStampaMemoEstesi"));
    RadioGroup2 = new ui::RadioGroup(QString(), {QStringLiteral("Stampa Verticale"), QStringLiteral("Stampa Orizzontale")},
                                     1, this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    LabelNumeroRigheStQuery =
        ui::namedLabel(this, QStringLiteral("LabelNumeroRigheStQuery"), QStringLiteral("Numero righe per pagina:"));
    EditNumeroRigheStQuery = new QLineEdit(this);
    EditNumeroRigheStQuery->setObjectName(QStringLiteral("EditNumeroRigheStQuery"));
    EditNumeroRigheStQuery->setMaximumWidth(60);
    LabelNomeReport = ui::namedLabel(this, QStringLiteral("LabelNomeReport"), QStringLiteral("Nome file report:"));
    EditNomeReport = new QLineEdit(this);
    EditNomeReport->setObjectName(QStringLiteral("EditNomeReport"));
    ButtonSfoglia = ui::namedButton(this, QStringLiteral("ButtonSfoglia"), QStringLiteral("Sfoglia"), 16);
    ButtonFontStampa = ui::namedButton(this, QStringLiteral("ButtonFontStampa"), QStringLiteral("Font"), 16);
    ButtonEditReport = ui::namedButton(this, QStringLiteral("ButtonEditReport"), QStringLiteral("Edita report"), 16);
    // Both start hidden; RadioGroup1Click shows them for the kinds that use them.
    ButtonFontStampa->hide();
    ButtonEditReport->hide();
    OKBtn = ui::namedButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), 32);
    CancelBtn = ui::namedButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Annulla"), 16);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);
    // Only Cancel closes through a fixed result; OK closes through OKBtnClick after saving.
    setButtonResult(CancelBtn, ui::mrCancel);

    auto* testi = new QGridLayout;
    testi->addWidget(LabelTitolo, 0, 0);
    testi->addWidget(EditTitolo, 0, 1, 1, 3);
    testi->addWidget(LabelNoteDefault, 1, 0);
    testi->addWidget(EditNoteDefault, 1, 1, 1, 3);
    testi->addWidget(LabelNomeReport, 2, 0);
    testi->addWidget(EditNomeReport, 2, 1);
    testi->addWidget(ButtonSfoglia, 2, 2);
    testi->addWidget(LabelNumeroRigheStQuery, 3, 0);
    testi->addWidget(EditNumeroRigheStQuery, 3, 1, Qt::AlignLeft);
    testi->setColumnStretch(1, 1);

    auto* scelte = new QHBoxLayout;
    scelte->addWidget(RadioGroup1, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(RadioGroup2);
    destra->addWidget(CheckNumeraPagine);
    destra->addWidget(CheckStampaMemoEstesi);
    destra->addStretch(1);
    scelte->addLayout(destra);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(ButtonFontStampa);
    pulsanti->addWidget(ButtonEditReport);
    pulsanti->addStretch(1);
    pulsanti->addWidget(OKBtn);
    pulsanti->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(testi);
    layout->addLayout(scelte);
    layout->addStretch(1);
    layout->addLayout(pulsanti);

    ui::connect(RadioGroup1, &ui::RadioGroup::itemClicked, this, &TTitStForm::RadioGroup1Click);
    ui::connect(ButtonSfoglia, &QPushButton::clicked, this, &TTitStForm::ButtonSfogliaClick);
    ui::connect(OKBtn, &QPushButton::clicked, this, &TTitStForm::OKBtnClick);
}

int TTitStForm::TipoReport() const
{
    // The index is compared with the TipoReport values; an index outside them hides the font,
    // edit, orientation and lines-per-page controls and leaves the report name alone.
    return RadioGroup1->itemIndex();
}

void TTitStForm::formActivate()
{
    EditTitolo->setFocus();
}

void TTitStForm::RadioGroup1Click()
{
    const int tipo = TipoReport();
    // The font button is shown for the first two kinds, report editing for the advanced one only,
    // and lines per page for the simple and fast ones.
    ButtonFontStampa->setVisible(tipo == kReportAvanzato || tipo == kReportSemplice);
    ButtonEditReport->setVisible(tipo == kReportAvanzato);
    const bool righe = tipo == kReportSemplice || tipo == kReportVeloce;
    LabelNumeroRigheStQuery->setVisible(righe);
    EditNumeroRigheStQuery->setVisible(righe);
    RadioGroup2->setVisible(tipo == kReportAvanzato);
    // Switching to the advanced or simple kind empties the report name, while the fast kind writes
    // "TEXT" into it. FontDialog1 takes Carattere for the advanced kind and Courier New 8 for the
    // simple one; the fast kind leaves it as it was.
    if (tipo == kReportAvanzato) {
        EditNomeReport->clear();
        FontDialog1 = Carattere;
    } else if (tipo == kReportSemplice) {
        EditNomeReport->clear();
        FontDialog1 = carattere(QStringLiteral("Courier New"), 8);
    } else if (tipo == kReportVeloce) {
        EditNomeReport->setText(QStringLiteral("TEXT"));
    }
}

void TTitStForm::ButtonSfogliaClick()
{
    // The file filter follows the kind: .rpt files for the fast kind, .lst files otherwise.
    const QString filtro = TipoReport() == kReportVeloce
                               ? QStringLiteral("File report Crystal Report (*.rpt);;Tutti i file (*.*)")
                               : QStringLiteral("File report List & Label (*.lst);;Tutti i file (*.*)");
    // The file dialog opens in InitialDir, converted to a native path.
    const QString cartella = os::NativePath(InitialDir).path();
    const QString scelto = ui::openFileName(this, QStringLiteral("Sfoglia"), filtro, cartella);
    // Cancelling the file dialog keeps the current report name.
    if (scelto.isEmpty())
        return;
    // Reports are looked for in the report folder only.
    const QString dove = conBarra(QFileInfo(scelto).absolutePath()).toUpper();
    if (dove != conBarra(QFileInfo(cartella).absoluteFilePath()).toUpper()) {
        ui::messageBox(QStringLiteral("Attenzione: Sono ammessi report presenti nella directory ") + InitialDir,
                       ui::MessageKind::Warning);
        return;
    }
    // Only the name is kept, without folder or last extension; e.g. "vendite.lst" becomes
    // "vendite".
    EditNomeReport->setText(QFileInfo(scelto).completeBaseName());
}

void TTitStForm::OKBtnClick()
{
    // All six keys go to the company's section before the caller's variables are set and the
    // dialog closes with OK.
    os::IniFile ini(kFileIni);
    ini.writeString(Ditta, QStringLiteral("RigheStampaQuery"), EditNumeroRigheStQuery->text());
    ini.writeString(Ditta, QStringLiteral("ReportQuery"), EditNomeReport->text());
    ini.writeString(Ditta, QStringLiteral("NoteStampaDefault"), EditNoteDefault->text());
    ini.writeString(Ditta, QStringLiteral("StampaMemoEstesi"),
                    CheckStampaMemoEstesi->isChecked() ? QStringLiteral("Si") : QStringLiteral("No"));
    // Indexes are written as decimal text, which the constructor reads back as integers.
    ini.writeString(Ditta, QStringLiteral("TipoStampa"), QString::number(TipoReport()));
    ini.writeString(Ditta, QStringLiteral("OrientamentoStampa"), QString::number(RadioGroup2->itemIndex()));
    note_ = EditNoteDefault->text();
    numeraPagine_ = CheckNumeraPagine->isChecked();
    titolo_ = EditTitolo->text();
    setModalResult(ui::mrOk);
}

} // namespace output
