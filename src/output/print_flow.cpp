/*
 * Runs the print command of a query answer. StampaRisposta rebuilds the print title and notes and
 * shows the title dialog. It then copies the chosen report kind, font and check boxes back onto
 * the form, and acts only on OK. The simple and quick kinds first cut the answer into pages held
 * in the two work tables of a TGenTabStForm: the quick kind hands these tables to a template job,
 * and the simple kind sends them to a named or newly generated list project. The advanced kind
 * goes straight to a list project. form.StampaAggiornata says whether the generated advanced
 * project still matches the choices, and each change made in the dialog clears it.
 */
#include "output/print_flow.h"

#include "db/table.h"
#include "os/ini_file.h"
#include "os/native_path.h"
#include "output/folder_text.h"
#include "output/gentabst_form.h"
#include "output/report_print.h"
#include "output/text_lines.h"
#include "output/titst_form.h"
#include "printengine/print_engine.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "query/stat_bar_form.h"
#include "ui/db_grid.h"
#include "ui/font_dialog.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "ui/radio_group.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace output {

namespace {

// Warning shown when the print engine returns job number 0 for the template.
const QString kMessaggioLavoro = QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato");

// The program folder the reports live in: an empty one, or the Windows
// folder a missing setting defaults to, is the current folder.
QString cartellaProgramma(const QString& directoryBin)
{
    if (directoryBin.isEmpty() || directoryBin.compare(QStringLiteral("C:\\WINDOWS"), Qt::CaseInsensitive) == 0
        || directoryBin.compare(QStringLiteral("C:\\WINDOWS\\"), Qt::CaseInsensitive) == 0)
        return QDir::currentPath() + QLatin1Char('/');
    // Any other folder is returned as it is, with or without a trailing separator; callers add one
    // through ConBarraFinale.
    return directoryBin;
}


// Location the print engine reads a work table from: the table's folder, a separator, then its
// file name.
printengine::PETableLocation posizione(const worktables::WorkTable& tabella)
{
    return printengine::makeTableLocation(ConBarraFinale(tabella.folder()) + tabella.fileName());
}

// The answer's lines (or the record view's) cut into pages in the two work
// tables, with the progress window while they are made.
std::unique_ptr<TGenTabStForm> costruisciPagine(query::TIBLQueryForm& form)
{
    db::DataSet* dati = &DatiStampa(form);
    // The form's print settings are gathered once, so MisuraColonne and CostruisciRighe both see
    // the same title, notes, memo mode, record view and data width.
    OpzioniRighe opzioni;
    opzioni.titolo = form.TitoloStampa;
    opzioni.note = form.NoteStampa;
    opzioni.memoEstesi = form.MemoEstesi;
    opzioni.vistaRecord = form.VistaRecord;
    opzioni.larghezzaDato = form.LarghezzaDato;

    // Lines per page are read from a fixed ini file, using the company code as the section, and
    // RighePerPagina turns the text into a count.
    const int righePerPagina = RighePerPagina(
        os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")).readString(form.Ditta, QStringLiteral("RigheStampaQuery")));
    const ColonneStampa colonne = MisuraColonne(*dati, form.Generatore->Codici, opzioni);
    // Columns that don't fit the print line are listed in colonne.escluse; the user is warned, and
    // printing goes on without them.
    if (!colonne.escluse.isEmpty())
        ui::messageBox(QStringLiteral("Le colonne %1 non entrano nella riga di stampa di %2 caratteri e non saranno "
                                      "stampate: nascondere con F3 le colonne che non servono per farle entrare")
                           .arg(colonne.escluse.join(QStringLiteral(", ")))
                           .arg(kLunghezzaRigaStampa),
                       ui::MessageKind::Warning);
    auto pagine = std::make_unique<TGenTabStForm>(&form, RigheIntestazione(colonne, opzioni), form.NumeraPagineStampa,
                                                  form.Ditta, form.DirectoryLavoro, righePerPagina);
    // The header and line tables are created and the first page is started, in that order, before
    // any line is added.
    pagine->CreaTestatT();
    pagine->CreaRigheT();
    pagine->Inizia();
    query::TStatBarForm avanzamento(&form);
    avanzamento.setCaption(QStringLiteral("Preparazione della stampa in corso..."));
    avanzamento.Show();
    // CostruisciRighe calls back once for each text line, which goes onto the pages, and with a
    // percentage for the progress window.
    CostruisciRighe(
        *dati, colonne, form.Generatore->Codici, opzioni, [&](const QString& riga) { pagine->AggiungiRiga(riga); },
        [&](int percento) { avanzamento.SettaProgresso(percento); });
    // The last page, which may be partial, is closed before the pages are handed to the caller,
    // who owns them.
    pagine->TerminaUltimaPagina();
    return pagine;
}

// The length of the longest text line of the pages.
int rigaPiuLunga(TGenTabStForm& pagine)
{
    worktables::WorkTable& righe = pagine.TabRigheT;
    const db::Field* descrizione = righe.fieldByName(QStringLiteral("Descrizione"));
    int lunghezza = 0;
    // The guard keeps the table's controls frozen while the loop moves the cursor; afterwards the
    // cursor is put back on the first row.
    db::ControlsFrozen bloccati(righe);
    for (righe.first(); !righe.eof(); righe.next())
        lunghezza = std::max(lunghezza, static_cast<int>(descrizione->asString().size()));
    righe.first();
    return lunghezza;
}

// The quick text report: the pages shown through the report's template.
void stampaVeloce(query::TIBLQueryForm& form, TGenTabStForm& pagine, const QString& nomeReport,
                  const QString& directoryBin)
{
    // An empty name falls back to the TEXT template, so the path becomes <bin>\report\TEXT.rpt.
    const QString nome = nomeReport.isEmpty() ? QStringLiteral("TEXT") : nomeReport;
    // The path goes to the engine as UTF-8 bytes, and the QByteArray keeps them alive while the
    // job is opened.
    const QByteArray modello = (ConBarraFinale(directoryBin) + QStringLiteral("report\\") + nome + QStringLiteral(".rpt")).toUtf8();
    const short lavoro = printengine::PEOpenPrintJob(modello.constData());
    if (lavoro == 0)
        ui::messageBox(kMessaggioLavoro, ui::MessageKind::Warning);
    const printengine::PETableLocation testate = posizione(pagine.TabTestatT);
    const printengine::PETableLocation righe = posizione(pagine.TabRigheT);
    // Slot 0 gets the header table and slot 1 gets the line table.
    printengine::PESetNthTableLocation(lavoro, 0, &testate);
    printengine::PESetNthTableLocation(lavoro, 1, &righe);
    const int predefinito = printengine::kDefaultWindowValue;
    // Output goes to a preview window over the form's parent, using the engine's default position
    // and size.
    printengine::PEOutputToWindow(lavoro, "STAMPA QUERY", predefinito, predefinito, predefinito, predefinito, 0,
                                  form.parentWidget());
    // The job is closed as soon as the engine returns from starting it.
    printengine::PEStartPrintJob(lavoro, true);
    printengine::PEClosePrintJob(lavoro);
}

// The advanced list report: a named project when it exists (or, when the
// user agrees, the generated one in its place), otherwise the generated
// project, written again unless it still matches the answer.
void stampaAvanzata(query::TIBLQueryForm& form, const QString& nomeReport, bool orizzontale,
                    const QString& directoryBin)
{
    // Named and generated projects both live in <bin>\Report\; the generated one is always
    // KVXTemp.
    const QString cartella = ConBarraFinale(directoryBin) + QStringLiteral("Report\\");
    const QString generato = cartella + QStringLiteral("KVXTemp.lst");
    if (!nomeReport.isEmpty()) {
        const QString nominato = cartella + nomeReport + QStringLiteral(".lst");
        if (QFileInfo::exists(os::NativePath(nominato).path())) {
            StampaReportLstAvanzato(form, 512, nominato);
            return;
        }
        // If the named project is missing, No ends without printing; Yes prints with the generated
        // layout, which is rewritten here whatever StampaAggiornata says.
        if (ui::messageBox(QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?"),
                           ui::MessageKind::Information, ui::ButtonYes | ui::ButtonNo)
            != ui::mrYes)
            return;
        CreaFileLSTAvanzato(form, orizzontale, cartella + QStringLiteral("KVXTemp.Lst"));
        StampaReportLstAvanzato(form, 512, generato);
        return;
    }
    // Without a name, the generated project is rewritten only when StampaAggiornata is false.
    if (!form.StampaAggiornata)
        CreaFileLSTAvanzato(form, orizzontale, cartella + QStringLiteral("KVXTemp.Lst"));
    StampaReportLstAvanzato(form, 512, generato);
}

} // namespace

void StampaRisposta(query::TIBLQueryForm& form)
{
    const QString directoryBin = cartellaProgramma(form.DirectoryBin);
    // Data width is held within 45..100: for example, 30 becomes 45 and 120 becomes 100.
    form.LarghezzaDato = std::clamp(form.LarghezzaDato, 45, 100);
    // The title is rebuilt on every print from the company, the main table and today's date, and
    // the notes are cleared, so nothing carries over from the previous print.
    form.TitoloStampa = QStringLiteral("Ditta: ") + form.Ditta + QStringLiteral(" Tabella: ") + form.nomeTabellaPrincipale()
                        + QStringLiteral("  Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    form.NoteStampa.clear();
    form.NumeraPagineStampa = true;

    TTitStForm dialogo(&form, form.NoteStampa, form.Ditta, form.NumeraPagineStampa, form.TitoloStampa);
    dialogo.setFont(form.font());
    dialogo.InitialDir = ConBarraFinale(directoryBin) + QStringLiteral("Report");
    // Choosing a font marks the generated project as stale; closing the font dialog without a
    // choice changes nothing.
    ui::connect(dialogo.ButtonFontStampa, &QPushButton::clicked, &dialogo, [&] {
        bool scelto = false;
        const QFont carattere = ui::chooseFont(&dialogo, dialogo.FontDialog1, &scelto);
        if (scelto) {
            dialogo.FontDialog1 = carattere;
            form.StampaAggiornata = false;
        }
    });
    // Report editing uses the dialog's current kind and name, and radio item 1 as the orientation
    // flag, even before OK.
    ui::connect(dialogo.ButtonEditReport, &QPushButton::clicked, &dialogo, [&] {
        DisegnaReport(form, dialogo.TipoReport(), dialogo.EditNomeReport->text().trimmed(),
                      dialogo.RadioGroup2->itemIndex() == 1, directoryBin);
    });
    // Orientation and the two check boxes also mark the project as stale.
    const auto cambiamento = [&form] { form.StampaAggiornata = false; };
    ui::connect(dialogo.RadioGroup2, &ui::RadioGroup::itemClicked, &dialogo, cambiamento);
    ui::connect(dialogo.CheckStampaMemoEstesi, &QCheckBox::clicked, &dialogo, cambiamento);
    ui::connect(dialogo.CheckNumeraPagine, &QCheckBox::clicked, &dialogo, cambiamento);

    const QFont carattereFinestra = form.DBGrid2->font();
    // The grid's font becomes the dialog's text font unless it is the excluded family; the print
    // font takes it as well only for the advanced kind.
    if (carattereFinestra.family() != QLatin1String("BorlandTE")) {
        dialogo.Carattere = carattereFinestra;
        if (dialogo.TipoReport() == kReportAvanzato)
            dialogo.FontDialog1 = carattereFinestra;
    }
    // Copied before the dialog runs, so calls made from inside it through form see the starting
    // font, and copied again afterwards, so the form holds the chosen font even on cancel.
    form.CarattereStampa = dialogo.FontDialog1;
    const ui::ModalResult risultato = dialogo.ShowModal();
    form.CarattereStampa = dialogo.FontDialog1;

    const int tipo = dialogo.TipoReport();
    // Kind, page numbering and memo options are taken back even on cancel; a changed kind marks
    // the project as stale.
    if (tipo != form.TipoReportLST) {
        form.TipoReportLST = tipo;
        form.StampaAggiornata = false;
    }
    form.NumeraPagineLST = dialogo.CheckNumeraPagine->isChecked();
    form.MemoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    if (risultato != ui::mrOk)
        return;
    const QString nomeReport = dialogo.EditNomeReport->text().trimmed();
    // Both of these kinds need the pages: the quick kind shows them through the template, and the
    // simple kind prints them through a named list project or a generated one.
    if (tipo == kReportSemplice || tipo == kReportVeloce) {
        const std::unique_ptr<TGenTabStForm> pagine = costruisciPagine(form);
        if (tipo == kReportVeloce) {
            stampaVeloce(form, *pagine, nomeReport, directoryBin);
        } else if (!nomeReport.isEmpty()) {
            StampaReportLSTStandard(form, *pagine, 512,
                                    ConBarraFinale(directoryBin) + QStringLiteral("Report\\") + nomeReport + QStringLiteral(".lst"));
        } else {
            const QString generato = ConBarraFinale(directoryBin) + QStringLiteral("Report\\KVXTemp.lst");
            // The generated project is sized to the longest page line, for example 132 characters.
            CreaFileLSTStandard(form, generato, rigaPiuLunga(*pagine));
            StampaReportLSTStandard(form, *pagine, 512, generato);
        }
    } else if (tipo == kReportAvanzato) {
        stampaAvanzata(form, nomeReport, dialogo.RadioGroup2->itemIndex() == 1, directoryBin);
    }
}

} // namespace output
