#include "output/print_flow.h"

#include "db/table.h"
#include "os/ini_file.h"
#include "output/gentabst_form.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

namespace output {

namespace {

const QString kMessaggioLavoro = QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato");

// The program folder the reports live in: an empty one, or the Windows
// folder a missing setting defaults to, is the current folder.
QString cartellaProgramma(const QString& directoryBin)
{
    if (directoryBin.isEmpty() || directoryBin.compare(QStringLiteral("C:\\WINDOWS"), Qt::CaseInsensitive) == 0
        || directoryBin.compare(QStringLiteral("C:\\WINDOWS\\"), Qt::CaseInsensitive) == 0)
        return QDir::currentPath() + QLatin1Char('/');
    return directoryBin;
}

QString conBarra(const QString& cartella)
{
    if (cartella.endsWith(QLatin1Char('\\')) || cartella.endsWith(QLatin1Char('/')))
        return cartella;
    return cartella + QLatin1Char('\\');
}

printengine::PETableLocation posizione(const worktables::WorkTable& tabella)
{
    printengine::PETableLocation dove{};
    dove.StructSize = sizeof(printengine::PETableLocation);
    const QByteArray percorso = (conBarra(tabella.folder()) + tabella.fileName()).toUtf8();
    std::strncpy(dove.Location, percorso.constData(), sizeof(dove.Location) - 1);
    return dove;
}

// The quick text report: the answer's lines cut into pages in the two work
// tables, then shown through the report's template.
void stampaVeloce(query::TIBLQueryForm& form, const TTitStForm& dialogo, const QString& directoryBin)
{
    db::DataSet* dati = form.VistaRecord ? static_cast<db::DataSet*>(&form.TabRecTmp) : form.Risposta();
    OpzioniRighe opzioni;
    opzioni.titolo = form.TitoloStampa;
    opzioni.note = form.NoteStampa;
    opzioni.memoEstesi = form.MemoEstesi;
    opzioni.vistaRecord = form.VistaRecord;
    opzioni.larghezzaDato = form.LarghezzaDato;

    const int righePerPagina = RighePerPagina(
        os::IniFile(QStringLiteral("c:\\windows\\trevkan.ini")).readString(form.Ditta, QStringLiteral("RigheStampaQuery")));
    TGenTabStForm pagine(&form, RigheIntestazione(*dati, opzioni), form.NumeraPagineStampa, form.Ditta,
                         form.DirectoryLavoro, righePerPagina);
    pagine.CreaTestatT();
    pagine.CreaRigheT();
    pagine.Inizia();
    {
        query::TStatBarForm avanzamento(&form);
        avanzamento.setCaption(QStringLiteral("Preparazione della stampa in corso..."));
        avanzamento.Show();
        CostruisciRighe(
            *dati, form.Generatore->Codici, opzioni, [&](const QString& riga) { pagine.AggiungiRiga(riga); },
            [&](int percento) { avanzamento.SettaProgresso(percento); });
        pagine.TerminaUltimaPagina();
    }

    QString nome = dialogo.EditNomeReport->text().trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("TEXT");
    const QByteArray modello = (conBarra(directoryBin) + QStringLiteral("report\\") + nome + QStringLiteral(".rpt")).toUtf8();
    const short lavoro = printengine::PEOpenPrintJob(modello.constData());
    if (lavoro == 0)
        ui::messageBox(kMessaggioLavoro, ui::MessageKind::Warning);
    const printengine::PETableLocation testate = posizione(pagine.TabTestatT);
    const printengine::PETableLocation righe = posizione(pagine.TabRigheT);
    printengine::PESetNthTableLocation(lavoro, 0, &testate);
    printengine::PESetNthTableLocation(lavoro, 1, &righe);
    const int predefinito = printengine::kDefaultWindowValue;
    printengine::PEOutputToWindow(lavoro, "STAMPA QUERY", predefinito, predefinito, predefinito, predefinito, 0,
                                  form.parentWidget());
    printengine::PEStartPrintJob(lavoro, true);
    printengine::PEClosePrintJob(lavoro);
}

} // namespace

void StampaRisposta(query::TIBLQueryForm& form)
{
    const QString directoryBin = cartellaProgramma(form.DirectoryBin);
    form.LarghezzaDato = std::clamp(form.LarghezzaDato, 45, 100);
    form.TitoloStampa = QStringLiteral("Ditta: ") + form.Ditta + QStringLiteral(" Tabella: ") + form.nomeTabellaPrincipale()
                        + QStringLiteral("  Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    form.NoteStampa.clear();
    form.NumeraPagineStampa = true;

    TTitStForm dialogo(&form, form.NoteStampa, form.Ditta, form.NumeraPagineStampa, form.TitoloStampa);
    dialogo.setFont(form.font());
    dialogo.InitialDir = conBarra(directoryBin) + QStringLiteral("Report");
    ui::connect(dialogo.ButtonFontStampa, &QPushButton::clicked, &dialogo, [&] {
        bool scelto = false;
        const QFont carattere = ui::chooseFont(&dialogo, dialogo.FontDialog1, &scelto);
        if (scelto) {
            dialogo.FontDialog1 = carattere;
            form.StampaAggiornata = false;
        }
    });
    const auto cambiamento = [&form] { form.StampaAggiornata = false; };
    ui::connect(dialogo.RadioGroup2, &ui::RadioGroup::itemClicked, &dialogo, cambiamento);
    ui::connect(dialogo.CheckStampaMemoEstesi, &QCheckBox::clicked, &dialogo, cambiamento);
    ui::connect(dialogo.CheckNumeraPagine, &QCheckBox::clicked, &dialogo, cambiamento);

    const QFont carattereFinestra = form.DBGrid2->font();
    if (carattereFinestra.family() != QLatin1String("BorlandTE")) {
        dialogo.Carattere = carattereFinestra;
        if (dialogo.TipoReport() == kReportAvanzato)
            dialogo.FontDialog1 = carattereFinestra;
    }
    form.CarattereStampa = dialogo.FontDialog1;
    const ui::ModalResult risultato = dialogo.ShowModal();
    form.CarattereStampa = dialogo.FontDialog1;

    const int tipo = dialogo.TipoReport();
    if (tipo != form.TipoReportLST) {
        form.TipoReportLST = tipo;
        form.StampaAggiornata = false;
    }
    form.NumeraPagineLST = dialogo.CheckNumeraPagine->isChecked();
    form.MemoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    if (risultato == ui::mrOk && tipo == kReportVeloce)
        stampaVeloce(form, dialogo, directoryBin);
}

} // namespace output
