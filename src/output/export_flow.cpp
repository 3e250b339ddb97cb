/*
 * Runs the "Esporta" command of a query window from dialog to finished file. EsportaRisposta shows
 * the export dialog and, on OK or on the result that also opens the file, reads the chosen target
 * from TipoExport. It checks the destination, then hands off to esportaTesto, esportaTabella or
 * esportaCartella. Each of these wraps one export call, turns an export error into an error box
 * and returns whether it worked. On success with the open result, the program named in the export
 * parameters is started on the file. Avanzamento is a progress window that lives for one scope and
 * hands its percentage callback to the long exports. InstallaUscite registers export, chart and
 * print as the answer hooks.
 */
#include "output/export_flow.h"

#include "db/database.h"
#include "db/error.h"
#include "db/table.h"
#include "environment/tabx_form.h"
#include "os/host_folder.h"
#include "os/native_path.h"
#include "os/shell_open.h"
#include "output/answer_snapshot.h"
#include "output/export_error.h"
#include "output/export_parameters.h"
#include "output/export_target.h"
#include "output/grafico_form.h"
#include "output/print_flow.h"
#include "output/qibesp_form.h"
#include "output/table_export.h"
#include "output/text_export.h"
#include "output/workbook_export.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "query/output_hook.h"
#include "query/stat_bar_form.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <memory>

namespace output {

namespace {

// Both message helpers show a single OK button and ignore the answer, so they are used only for
// outcomes that leave the user no choice.
void informa(const QString& testo)
{
    ui::messageBox(testo, ui::MessageKind::Information, ui::ButtonOk);
}

void errore(const QString& testo)
{
    ui::messageBox(testo, ui::MessageKind::Error, ui::ButtonOk);
}

// The folder as the dialog holds it, mapped, with its final separator: a
// folder kept in the parameters without one still names a folder.
QString cartellaNativa(const QString& cartella)
{
    // An empty folder gives an empty result rather than a lone "/", so the path built from it is
    // just the bare name; a blank folder is rejected later by MotivoNomeNonValido.
    if (cartella.isEmpty())
        return QString();
    QString nativa = os::NativePath(cartella).path();
    // Without the separator, a folder mapped to "/data/export" followed by "CLIENTI.TXT" would
    // glue into "/data/exportCLIENTI.TXT" instead of naming a file inside the folder.
    if (!nativa.endsWith(QLatin1Char('/')))
        nativa += QLatin1Char('/');
    return nativa;
}

// The progress window of a long export, shown while it lives.
class Avanzamento {
public:
    // The window is made and shown as soon as the object exists, so declaring an Avanzamento is
    // what puts the progress bar on screen.
    explicit Avanzamento(QWidget* owner) : finestra_(std::make_unique<query::TStatBarForm>(owner))
    {
        finestra_->setCaption(QStringLiteral("Esportazione in corso..."));
        finestra_->Show();
    }
    // Runs also when an export throws: stack unwinding closes the window before the catch handler
    // shows its error box.
    ~Avanzamento() { finestra_->close(); }
    // The callback captures this, so it may be called only while this Avanzamento lives; each
    // caller uses it inside the same try block that owns the object.
    output::Avanzamento funzione()
    {
        return [this](int percento) { finestra_->SettaProgresso(percento); };
    }

private:
    std::unique_ptr<query::TStatBarForm> finestra_;
};

bool esportaTesto(query::TIBLQueryForm& form, const TQIBEspForm& dialogo, const QString& separatore,
                  const QString& percorso)
{
    OpzioniTesto opzioni;
    opzioni.separatore = separatore;
    opzioni.lunghezzaFissa = dialogo.ButtonLunghezzaFissa->isChecked();
    opzioni.memoEstesi = dialogo.StampaMemoEstesi;
    EsitoTesto esito;
    // The progress window belongs to the try block, so it is already closed when the error box or
    // the replaced-characters warning appears.
    try {
        Avanzamento avanzamento(&form);
        esito = EsportaTesto(*form.Risposta(), form.Generatore->Codici, opzioni, percorso, avanzamento.funzione());
    } catch (const ErroreEsportazione& e) {
        errore(QString::fromStdString(e.what()));
        return false;
    }
    // With, say, 3 characters that could not be written, the user sees "3 caratteri ..." as a
    // warning, yet the export still counts as done and true is returned.
    if (esito.caratteriSostituiti > 0)
        ui::messageBox(QStringLiteral("%1 caratteri che il file di testo non può contenere sono stati scritti come \"?\"")
                           .arg(esito.caratteriSostituiti),
                       ui::MessageKind::Warning, ui::ButtonOk);
    return true;
}

bool esportaTabella(query::TIBLQueryForm& form, const QString& nome)
{
    // Without an open database nothing is written and no message is shown; the table branch of
    // EsportaRisposta then returns without a message.
    if (!form.Database())
        return false;
    try {
        Avanzamento avanzamento(&form);
        EsportaTabella(*form.Risposta(), *form.Database(), nome, avanzamento.funzione());
    } catch (const ErroreEsportazione& e) {
        errore(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool esportaCartella(query::TIBLQueryForm& form, FormatoCartella formato, const TQIBEspForm& dialogo)
{
    RichiestaCartella richiesta;
    richiesta.cartella = cartellaNativa(dialogo.EditPercorso->text());
    richiesta.nomeFile = dialogo.EditNomeFile->text();
    // A preset made only of spaces counts as none, and preimpostato keeps the value it was
    // constructed with.
    const QString preimpostato = dialogo.EditExcelPreimpostato->text().trimmed();
    if (!preimpostato.isEmpty())
        richiesta.preimpostato = os::NativePath(preimpostato).path();

    // A running sum or integer part is a work table the window keeps held:
    // the library reads a free copy of what the grid shows.
    std::unique_ptr<CopiaRisposta> copia;
    if (form.Risposta() != &form.TabRispTmp) {
        // copia is declared before the branch so it stays alive past the EsportaCartella call,
        // which reads the SQL text and file path taken from it.
        copia = std::make_unique<CopiaRisposta>(*form.Risposta(), form.DirectoryLavoro);
        richiesta.sql = copia->sql();
        richiesta.database = copia->percorsoFile();
    } else {
        // The window's own answer passes its SQL lines joined with CR LF into one text, together
        // with the name of the open database, or an empty name when there is none.
        richiesta.sql = form.TabRispTmp.sql().join(QStringLiteral("\r\n"));
        richiesta.database = form.Database() ? form.Database()->databaseName() : QString();
    }
    const EsitoCartella esito = EsportaCartella(formato, richiesta);
    if (!esito.riuscita) {
        QString testo = QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!");
        // The library's reason, when given, follows the fixed heading after two CR characters.
        if (!esito.motivo.isEmpty())
            testo += QStringLiteral("\r\r") + esito.motivo;
        errore(testo);
    }
    return esito.riuscita;
}

// The databases the query window and its environment have open.
QStringList databaseAperti(query::TIBLQueryForm& form)
{
    // The window's database comes first; with no environment, the list holds that one name at
    // most.
    QStringList nomi;
    if (form.Database())
        nomi << form.Database()->databaseName();
    if (environment::TTabXForm* ambiente = form.AmbientePrivato()) {
        // All five environment databases are listed whatever their names; an empty or missing one
        // gives a file that does not exist, which MotivoFileProtetto skips.
        for (const db::Database* database : {&ambiente->IBDatabase1, &ambiente->IBDatabase2, &ambiente->IBDatabase3,
                                              &ambiente->IBDatabase4, &ambiente->IBDatabaseUser})
            nomi << database->databaseName();
    }
    return nomi;
}

// Whether the file may be written: a name and folder given, no file the
// programs need, and an existing file replaced only when the user says so.
bool destinazioneAccettata(query::TIBLQueryForm& form, const TQIBEspForm& dialogo, const QString& percorso)
{
    // The name checks come first, so the protected-file check runs only on a folder and name that
    // make a path.
    QString motivo = MotivoNomeNonValido(dialogo.EditPercorso->text(), dialogo.EditNomeFile->text());
    if (motivo.isEmpty())
        motivo = MotivoFileProtetto(percorso, databaseAperti(form), os::hostFolder());
    if (!motivo.isEmpty()) {
        errore(motivo);
        return false;
    }
    // A new file is accepted without asking; only an existing one needs the user's consent.
    if (!QFileInfo::exists(percorso))
        return true;
    // Only Yes accepts; No or closing the box leaves the export undone.
    return ui::messageBox(QStringLiteral("Il file %1 esiste già. Sostituirlo?").arg(QDir::toNativeSeparators(percorso)),
                          ui::MessageKind::Confirmation, ui::ButtonYes | ui::ButtonNo)
           == ui::mrYes;
}

} // namespace

void EsportaRisposta(query::TIBLQueryForm& form)
{
    // These are the dialog's starting values; for a main table "clienti" the proposed name is
    // "CLIENTI.TXT". separatore is later handed to esportaTesto.
    QString separatore = QStringLiteral(";");
    QString nomeFile = form.nomeTabellaPrincipale().toUpper() + QStringLiteral(".TXT");
    TQIBEspForm dialogo(&form, form.AmbientePrivato(), form.Ditta, separatore, nomeFile);
    QFont carattere = form.font();
    carattere.setBold(true);
    dialogo.setFont(carattere);
    const ui::ModalResult risultato = dialogo.ShowModal();
    // Any other result, such as cancelling, ends the command before anything is checked or
    // written.
    if (risultato != ui::mrOk && risultato != kRisultatoApriExcel)
        return;

    // For example, folder "C:\Export" and name "CLIENTI.TXT" give the mapped folder followed by
    // "CLIENTI.TXT". The table target builds this path but never uses it.
    const QString percorso = cartellaNativa(dialogo.EditPercorso->text()) + dialogo.EditNomeFile->text();
    const QString& tipo = dialogo.TipoExport;
    // A table target writes nothing at percorso, so it needs only a table name that is not blank;
    // the file checks are skipped.
    if (tipo == QLatin1String("IB")) {
        if (dialogo.EditNomeFile->text().trimmed().isEmpty()) {
            errore(QStringLiteral("Indicare il nome della tabella: non può essere vuoto o di soli spazi"));
            return;
        }
    } else if (!destinazioneAccettata(form, dialogo, percorso)) {
        return;
    }
    // A TipoExport matching none of the branches leaves riuscita false, so nothing is reported and
    // no program is started.
    bool riuscita = false;
    if (tipo == QLatin1String("Testo")) {
        riuscita = esportaTesto(form, dialogo, separatore, percorso);
        // The completion box appears only with plain OK; with the open result, starting the
        // program follows instead.
        if (riuscita && risultato == ui::mrOk)
            informa(QStringLiteral("EXPORT SU FILE TERMINATO !!!"));
    } else if (tipo == QLatin1String("IB")) {
        riuscita = esportaTabella(form, dialogo.EditNomeFile->text());
        if (riuscita && risultato == ui::mrOk)
            informa(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"));
        // A table is no file a program can open.
        return;
    } else if (tipo == QLatin1String("Excel") || tipo == QLatin1String("ExcelX")) {
        // The first of the two workbook type texts selects FormatoCartella::Xls, the second Xlsx.
        riuscita = esportaCartella(form, tipo == QLatin1String("Excel") ? FormatoCartella::Xls : FormatoCartella::Xlsx,
                                   dialogo);
        if (riuscita && risultato == ui::mrOk)
            informa(QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"));
    }

    // Continues only when the dialog closed with the open result and the export worked.
    if (risultato != kRisultatoApriExcel || !riuscita)
        return;
    // Read through ParametriEsportazione, so it comes from the environment's parameter store when
    // the window has one, otherwise from the company's section of the INI file.
    const QString programma =
        ParametriEsportazione(form.AmbientePrivato(), form.Ditta).Leggi(QStringLiteral("Programma riferimento Excel"));
    if (programma.isEmpty()) {
        errore(QStringLiteral("Errore: specificare parametro \"Programma riferimento Excel\" nel trevkan.ini"));
        return;
    }
    // A failed start names the configured program in the error; the exported file stays where it
    // was written.
    if (!os::shellOpen(programma, percorso))
        errore(QStringLiteral("Impossibile avviare il programma \"%1\"").arg(programma));
}

void InstallaUscite()
{
    query::UsciteRisposta uscite;
    uscite.esporta = &EsportaRisposta;
    // The chart hook passes the window's font, company, folders and current answer, so the chart
    // reads the same data the grid shows.
    uscite.grafico = [](query::TIBLQueryForm& form) {
        MostraGrafico(&form, form.font(), form.Ditta, form.DirectoryBin, form.DirectoryLavoro, *form.Risposta());
    };
    uscite.stampa = &StampaRisposta;
    // The three hooks are moved in as one set, so all of them are in place from the first query
    // window on.
    query::ImpostaUscite(std::move(uscite));
}

} // namespace output
