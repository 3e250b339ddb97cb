/*
 * Drives the list-report engine for the query answer. It writes the generated projects with
 * report_project's builders, then opens one engine job per run and defines variables and fields
 * from the current record. It offers each line with PrintFields, and when the engine answers that
 * a line does not fit, it starts a new page with Print and offers the line again. The advanced
 * print walks DatiStampa and keeps running totals in DefinizioniAvanzate; the standard print walks
 * the text pages of TGenTabStForm. Both end in chiudiStampa. DisegnaReport opens the designer and
 * feeds it the same definitions through callbacks.
 */
#include "output/report_print.h"

#include "db/dataset.h"
#include "db/field.h"
#include "os/format_settings.h"
#include "os/native_path.h"
#include "output/field_kinds.h"
#include "output/folder_text.h"
#include "output/gentabst_form.h"
#include "output/l6.h"
#include "output/report_project.h"
#include "output/text_lines.h"
#include "query/ibfquer_form.h"
#include "query/iblquery_form.h"
#include "ui/db_grid.h"
#include "ui/grid_column.h"
#include "ui/message_box.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>

namespace output {

namespace {

// Engine type codes passed with every DefineFieldExt and DefineVariableExt; ValorePerMotore picks
// one for each field type.
constexpr int kNumerico = 0x08000000;
constexpr int kBooleano = 0x02000000;
constexpr int kData = 0x04000002;
constexpr int kTesto = 0x10000000;
// Results compared below: PrintFields and PrintFieldsEnd answer the first, which makes the loops
// start a page and retry; PrintWithBoxStart and DesignLayout answer the other two, which become
// messages.
constexpr int kRisultatoNonEntra = -998;
constexpr int kRisultatoFileMancante = -22;
constexpr int kRisultatoProgettoIlleggibile = -23;

// Shared by the print start and the designer whenever the engine answers kRisultatoFileMancante
// for the project path.
void progettoMancante(const QString& file)
{
    ui::messageBox(QStringLiteral("Attenzione: file ") + file + QStringLiteral(" non trovato, impossibile continuare"),
                   ui::MessageKind::Error);
}

using Totali = std::array<long double, query::CodiciColonna::Dimensione>;

// Every print, preview and design run has an engine job of its own, set up
// the same way.
void configura(TL6_& l6)
{
    l6.SetButtons3D(TPropYesNo::No);
    l6.SetButtonsWithBitmaps(TPropYesNo::Yes);
    l6.SetDialogBoxMode(TDialogboxMode::Office97);
    l6.SetMultipleTableLines(TPropYesNo::Yes);
}

// A decimal number's text always shows its decimal separator: the engine
// prints such a number with the project's decimals (100 as "100,00", like
// 50,5 as "50,50"), and digits alone as the integer they are.
QString testoDecimale(double valore)
{
    QString testo = os::floatToText(valore);
    // Non-finite values and exponent forms are left alone, because an appended separator would
    // spoil them; if floatToText gives "100" and the separator is ',', the result is "100,0".
    if (std::isfinite(valore) && !testo.contains(os::formatSettings().decimalSeparator)
        && !testo.contains(QLatin1Char('E')))
        testo += os::formatSettings().decimalSeparator + QStringLiteral("0");
    return testo;
}

// A Float column keeps its decimals through testoDecimale; any other numeric column is rounded
// with llround, so a sum of 2.5 would go out as "3".
QString testoTotale(const db::Field& campo, long double valore)
{
    if (campo.dataType() == db::FieldType::Float)
        return testoDecimale(static_cast<double>(valore));
    return QString::number(static_cast<qint64>(std::llround(valore)));
}

// What the advanced report is given: the variables, and for the current
// record its fields, the kind of line and the running totals.
class DefinizioniAvanzate {
public:
    DefinizioniAvanzate(query::TIBLQueryForm& form, db::DataSet& dati, bool totaliPresenti)
        : form_(form)
        , dati_(dati)
        , totaliPresenti_(totaliPresenti)
    {
        // Totals start at zero, so the first campi call adds the current record onto zero.
        azzera();
    }

    // Called again once printing has started, because the definition pass made before
    // PrintWithBoxStart already added the first record.
    void azzera() { totali_.fill(0); }

    // Redefined before every new page in the print loop, so each page sees the form's current
    // title, notes and numbering switch ("Si" or "No").
    void variabili(TL6_& l6)
    {
        l6.DefineVariableExt(QStringLiteral("NumeraPagine"),
                             form_.NumeraPagineLST ? QStringLiteral("Si") : QStringLiteral("No"), kTesto);
        l6.DefineVariableExt(QStringLiteral("Titolo"), form_.TitoloStampa, kTesto);
        l6.DefineVariableExt(QStringLiteral("Note"), form_.NoteStampa, kTesto);
    }

    // In a print, each totalled column's sum is increased by the current record before the field
    // is defined, so a detail line carries the sum up to and including itself. With progetto true
    // (the designer), totals are defined even when none are flagged.
    void campi(TL6_& l6, bool progetto)
    {
        // TipoReportLST 1 marks the standard project, whose only column is Descrizione, so a
        // single sample line replaces the answer's fields.
        if (form_.TipoReportLST == 1) {
            l6.DefineFieldExt(QStringLiteral("Descrizione"), QStringLiteral("Riga di prova"), kTesto);
            return;
        }
        for (int i = 0; i < dati_.fieldCount(); ++i) {
            const db::Field& campo = *dati_.field(i);
            const ValoreMotore valore = ValorePerMotore(campo);
            l6.DefineFieldExt(campo.fieldName(), valore.contenuto, valore.tipo);
        }
        // TipoRiga chooses the project line whose LCondition matches: DETTAGLI for a record,
        // TOTALI once past the last record when totals exist, and empty otherwise, which matches
        // neither.
        const bool fine = dati_.eof();
        l6.DefineFieldExt(QStringLiteral("TipoRiga"),
                          !fine ? QStringLiteral("DETTAGLI")
                                : (totaliPresenti_ ? QStringLiteral("TOTALI") : QString()),
                          kTesto);
        if (!totaliPresenti_ && !progetto)
            return;
        const query::CodiciColonna& codici = form_.Generatore->Codici;
        for (int i = 0; i < dati_.fieldCount(); ++i) {
            const db::Field& campo = *dati_.field(i);
            const int numero = campo.fieldNo();
            // The range check keeps the field number a valid index into totali_; non-numeric or
            // unflagged columns get no Totale field.
            if (!CampoNumerico(campo.dataType()) || numero >= query::CodiciColonna::Dimensione || !codici.Totale(numero))
                continue;
            const QString nome = QStringLiteral("Totale.") + campo.fieldName();
            if (progetto) {
                // In the designer the totals show a value of the record.
                l6.DefineFieldExt(nome, ValorePerMotore(campo).contenuto, kNumerico);
                continue;
            }
            // At eof there is no record to add, so the line only repeats the final sums.
            if (!fine)
                totali_[static_cast<std::size_t>(numero)] += campo.asFloat();
            l6.DefineFieldExt(nome, testoTotale(campo, totali_[static_cast<std::size_t>(numero)]), kNumerico);
        }
    }

private:
    query::TIBLQueryForm& form_;
    db::DataSet& dati_;
    // Whether any visible column is totalled; it decides the TOTALI line and the extra Totale
    // fields.
    bool totaliPresenti_;
    // Indexed by field number and sized like CodiciColonna.
    Totali totali_{};
};

// The start of a print: the engine's refusal of the project said in the
// module's words, the copies hidden, the options dialog. False when the
// print does not go on.
bool avviaStampa(TL6_& l6, query::TIBLQueryForm& form, int opzioni, const QString& file)
{
    // The first set of names is already defined when the job is started; a nonzero answer is
    // reported either as a missing file or as a project that does not fit this query.
    const int avvio = l6.PrintWithBoxStart(2, file, opzioni, 2, &form, QStringLiteral("Stampa in corso..."));
    if (avvio == kRisultatoFileMancante)
        progettoMancante(file);
    else if (avvio != 0)
        ui::messageBox(QStringLiteral("Attenzione: il file ") + file
                           + QStringLiteral(" non è un report valido per questa query\r\nSugg.: controllare i campi con "
                                            "totali alla fine."),
                       ui::MessageKind::Error);
    l6.PrintSetOption(0, -32768);
    // The print goes on only when the options dialog answers 0.
    return l6.PrintOptionsDialog(&form, QStringLiteral("Configurazione parametri di stampa")) == 0;
}

void chiudiStampa(TL6_& l6, query::TIBLQueryForm& form, int opzioni, const QString& file)
{
    // Lines still held by the engine after the last record are flushed, with a new page each time
    // PrintFieldsEnd answers kRisultatoNonEntra, before PrintEnd closes the job.
    while (l6.PrintFieldsEnd() == kRisultatoNonEntra) {
    }
    l6.PrintEnd(0);
    // With options 512 the output went to preview files, which are shown over the form and then
    // deleted.
    if (opzioni == 512) {
        l6.PreviewDisplay(file, QString(), &form);
        l6.PreviewDeleteFiles(file, QString());
    }
}

int percento(qint64 fatti, qint64 totale)
{
    // Rounded to the nearest whole percent: 3 of 8 gives 38. A total of zero or less reports 100,
    // which avoids a division by zero on an empty table.
    return totale > 0 ? static_cast<int>(std::lround(double(fatti) / double(totale) * 100.0)) : 100;
}

ProgettoAvanzato progetto(query::TIBLQueryForm& form, bool orizzontale)
{
    ProgettoAvanzato p;
    p.dati = &DatiStampa(form);
    // Null in the single-record view, which leaves the totals line out of the project.
    p.risposta = form.VistaRecord ? nullptr : form.Risposta();
    for (int i = 0; i < form.DBGrid2->columnCount(); ++i) {
        ui::GridColumn* colonna = form.DBGrid2->column(i);
        // Grid columns in grid order, with their visibility; ImpaginaColonne skips fields hidden
        // here.
        p.griglia.append({colonna->fieldName(), colonna->visible()});
    }
    p.codici = &form.Generatore->Codici;
    p.memoEstesi = form.MemoEstesi;
    p.numeraPagine = form.NumeraPagineLST;
    p.orizzontale = orizzontale;
    p.totaliPresenti = TotaliPresenti(*p.dati, form.Generatore->Codici, form.VistaRecord);
    p.carattere = form.CarattereStampa;
    return p;
}


} // namespace

db::DataSet& DatiStampa(query::TIBLQueryForm& form)
{
    return form.VistaRecord ? static_cast<db::DataSet&>(form.TabRecTmp) : *form.Risposta();
}

ValoreMotore ValorePerMotore(const db::Field& campo)
{
    switch (campo.dataType()) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    // Integer kinds are sent as asString text with the numeric type.
    case db::FieldType::Largeint: return {kNumerico, campo.asString()};
    case db::FieldType::Float: return {kNumerico, campo.isNull() ? QString() : testoDecimale(campo.asFloat())};
    case db::FieldType::Boolean: return {kBooleano, campo.asString()};
    case db::FieldType::Date: {
        // A date as its day number; an empty one stays empty.
        if (campo.isNull())
            return {kData, QString()};
        // Days counted from the base date in the code: the day after it gives "1", and an earlier
        // date gives a negative number.
        return {kData, QString::number(QDate(1899, 12, 30).daysTo(campo.asDate()))};
    }
    default: return {kTesto, campo.asString()};
    }
}

void CreaFileLSTAvanzato(query::TIBLQueryForm& form, bool orizzontale, const QString& file)
{
    const ProgettoAvanzato p = progetto(form, orizzontale);
    // ScriviProgetto throws before the flags below change, so a failed write leaves the form's
    // state as it was.
    ScriviProgetto(file, RigheProgettoAvanzato(p));
    form.StampaAggiornata = true;
    form.TipoReportLST = 0;
    // The layout is computed again only to name the columns that did not fit; the written project
    // has already dropped them.
    const QStringList escluse = ImpaginaColonne(*p.dati, p.griglia, p.memoEstesi, LimiteLarghezza(orizzontale)).escluse;
    if (!escluse.isEmpty())
        ui::messageBox(QStringLiteral("Attenzione: le colonne %1 non entrano nella larghezza della pagina e non saranno "
                                      "stampate. Per stamparle scegliere \"Stampa Orizzontale\" o nascondere altre "
                                      "colonne con F3.")
                           .arg(escluse.join(QStringLiteral(", "))),
                       ui::MessageKind::Warning);
}

void CreaFileLSTStandard(query::TIBLQueryForm& form, const QString& file, int caratteriRiga)
{
    ScriviProgetto(file, RigheProgettoStandard(form.CarattereStampa, Qt::black, caratteriRiga));
    form.StampaAggiornata = true;
    form.TipoReportLST = 1;
}

void StampaReportLstAvanzato(query::TIBLQueryForm& form, int opzioni, const QString& file)
{
    TL6_ l6(&form);
    db::DataSet& dati = DatiStampa(form);
    // Without a job the engine has already said why; nothing is printed.
    if (l6.hLlJob >= 0) {
        configura(l6);
        // The scoped guard stays in place for the whole walk over the records.
        db::ControlsFrozen bloccati(dati);
        // Fetched in full so that recordCount below covers every record for the progress box.
        dati.fetchAll();
        dati.first();
        qint64 contatore = 1;
        const qint64 totaleRecord = dati.recordCount();
        const bool totaliPresenti = TotaliPresenti(dati, form.Generatore->Codici, form.VistaRecord);
        DefinizioniAvanzate definizioni(form, dati, totaliPresenti);
        l6.DefineVariableStart();
        definizioni.variabili(l6);
        l6.DefineFieldStart();
        definizioni.campi(l6, false);
        if (avviaStampa(l6, form, opzioni, file)) {
            // The definitions above counted the first record already.
            definizioni.azzera();
            // The first Print opens the first page with the variables already defined.
            l6.Print();
            // The position of the first record is taken before the walk and restored afterwards if
            // the bookmark is still valid, rather than leaving the set at eof.
            const db::Bookmark posizione = dati.bookmark();
            const auto stampaRiga = [&] {
                definizioni.campi(l6, false);
                // A line that does not fit starts a page with fresh variables and is offered
                // again.
                while (l6.PrintFields() == kRisultatoNonEntra) {
                    definizioni.variabili(l6);
                    l6.Print();
                }
            };
            for (; !dati.eof(); dati.next()) {
                l6.PrintSetBoxText(QStringLiteral("Preparazione alla stampa in corso..."),
                                   percento(contatore++, totaleRecord));
                stampaRiga();
            }
            // One more line after eof: campi sets TipoRiga to TOTALI with the final sums.
            if (totaliPresenti)
                stampaRiga();
            chiudiStampa(l6, form, opzioni, file);
            if (dati.bookmarkValid(posizione))
                dati.gotoBookmark(posizione);
        }
    }
    // The temporary project is removed after every advanced print, even when no job opened, and
    // StampaAggiornata is cleared so the next run writes a new one.
    QFile::remove(os::NativePath(ConBarraFinale(form.DirectoryLavoro) + QStringLiteral("Stampe\\KVXTemp.lst")).path());
    form.StampaAggiornata = false;
}

void StampaReportLSTStandard(query::TIBLQueryForm& form, TGenTabStForm& pagine, int opzioni, const QString& file)
{
    TL6_ l6(&form);
    if (l6.hLlJob < 0)
        return;
    configura(l6);
    // Page headers are defined as variables and their lines as fields.
    worktables::WorkTable& testate = pagine.TabTestatT;
    worktables::WorkTable& righe = pagine.TabRigheT;
    db::ControlsFrozen bloccati(righe);
    testate.fetchAll();
    righe.fetchAll();
    testate.first();
    righe.first();
    const auto definisci = [&](db::DataSet& tabella, bool variabili) {
        for (int i = 0; i < tabella.fieldCount(); ++i) {
            const ValoreMotore valore = ValorePerMotore(*tabella.field(i));
            if (variabili)
                l6.DefineVariableExt(tabella.field(i)->fieldName(), valore.contenuto, valore.tipo);
            else
                l6.DefineFieldExt(tabella.field(i)->fieldName(), valore.contenuto, valore.tipo);
        }
    };
    l6.DefineVariableStart();
    l6.DefineFieldStart();
    definisci(testate, true);
    definisci(righe, false);
    if (!avviaStampa(l6, form, opzioni, file))
        return;
    // Progress grows by the header count for each line: with 10 lines and 2 headers the total is
    // 20 and the k-th line shows (2k-1)/20, so the last one shows 95%.
    const qint64 totale = qint64(righe.recordCount()) * std::max(1, testate.recordCount());
    qint64 contatore = 1;
    // The lines come page by page, in the order of their key: each page
    // takes the lines from where the previous one stopped.
    for (testate.first(); !testate.eof(); testate.next()) {
        const QString pagina = testate.field(0)->asString();
        definisci(testate, true);
        l6.Print();
        // righe is never rewound, so both tables must be in the same order of the first field;
        // lines of a page that lie behind the current position are never printed.
        while (!righe.eof() && righe.field(0)->asString() != pagina)
            righe.next();
        for (; !righe.eof() && righe.field(0)->asString() == pagina; righe.next()) {
            l6.PrintSetBoxText(QStringLiteral("Stampa in corso..."), percento(contatore, totale));
            contatore += std::max(1, testate.recordCount());
            definisci(righe, false);
            // A new page keeps the current header's variables, since they are not redefined here.
            while (l6.PrintFields() == kRisultatoNonEntra) {
                l6.Print();
            }
        }
    }
    chiudiStampa(l6, form, opzioni, file);
}

void DisegnaReport(query::TIBLQueryForm& form, int tipoReport, const QString& nomeReport, bool orizzontale,
                   const QString& directoryBin)
{
    TL6_ l6(&form);
    if (l6.hLlJob < 0)
        return;
    configura(l6);
    db::DataSet& dati = DatiStampa(form);
    DefinizioniAvanzate definizioni(form, dati, TotaliPresenti(dati, form.Generatore->Codici, form.VistaRecord));
    // The designer asks for the names through these callbacks; campi with progetto true gives each
    // total the record's own value.
    l6.OnDefineVariables = [&](TL6_& sender, int, int, int*, bool*, int&) { definizioni.variabili(sender); };
    l6.OnDefineFields = [&](TL6_& sender, int, int, int*, bool*, int&) { definizioni.campi(sender, true); };
    l6.EnableDefineVariablesEvent = true;
    l6.EnableDefineFieldsEvent = true;
    const QString cartella = ConBarraFinale(directoryBin) + QStringLiteral("Report\\");
    QString file;
    if (tipoReport == 0) {
        if (!nomeReport.isEmpty()) {
            file = cartella + nomeReport + QStringLiteral(".lst");
        } else {
            // A temporary file that holds the other kind of project is stale, so clearing
            // StampaAggiornata forces it to be rewritten.
            if (form.TipoReportLST != 0)
                form.StampaAggiornata = false;
            file = cartella + QStringLiteral("KVXTemp.lst");
            if (!form.StampaAggiornata)
                CreaFileLSTAvanzato(form, orizzontale, file);
        }
    } else if (tipoReport == 1) {
        // The standard project uses no variables, so the designer is not asked for them.
        l6.EnableDefineVariablesEvent = false;
        if (!nomeReport.isEmpty()) {
            file = cartella + nomeReport + QStringLiteral(".LST");
        } else {
            if (form.TipoReportLST != 1)
                form.StampaAggiornata = false;
            file = cartella + QStringLiteral("KVXTemp.lst");
            if (!form.StampaAggiornata)
                CreaFileLSTStandard(form, file, kLunghezzaRigaStampa);
        }
    } else {
        // Any other report kind does nothing.
        return;
    }
    // The designer's sample values come from the first record.
    dati.first();
    // The designer is parented to the form only while the form is visible.
    const int esito = l6.DesignLayout(0, form.isVisible() ? static_cast<QWidget*>(&form) : nullptr, false, file, 2,
                                      QStringLiteral("Design Lists"));
    if (esito == kRisultatoFileMancante)
        progettoMancante(file);
    else if (esito == kRisultatoProgettoIlleggibile)
        ui::messageBox(QStringLiteral("Attenzione: il file ") + file
                           + QStringLiteral(" non è un report leggibile, impossibile modificarlo"),
                       ui::MessageKind::Error);
}

} // namespace output
