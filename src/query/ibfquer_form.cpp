/*
 * Builds and runs a query's SQL answer from the rows of its definition table. EseguiInterrogazione
 * reads the rows once, keeping the table's place, and either runs them as one SELECT or runs each
 * side-by-side part separately and then opens the parts' joined text. interroga takes the rows of
 * a number range, generates the SELECT, opens it unless ModoClipboard is set, and passes it to
 * colonneCalcolate, which chains the running-sum and integer-part steps through reusable work
 * tables. messaggioMostrato_ stops a specific message from being followed by the generic one.
 */
#include "query/ibfquer_form.h"

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "query/answer_steps.h"
#include "query/condition_refusal.h"
#include "query/query_tables.h"
#include "ui/guard.h"
#include "ui/message_box.h"
#include "worktables/work_table.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace query {

namespace {

// The generic failure message; when a specific cause is known, it is appended after a line break.
const QString kMessaggioSintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");

// Runs the definition table's pending edit into it and keeps its place and
// display for the time of a run.
class PosizioneConservata {
public:
    // Posting first means LeggiDefinizione also sees the row being edited; the bookmark and
    // disableControls keep the grid still while the rows are read.
    explicit PosizioneConservata(TTabIntTmp& tabella)
        : tabella_(tabella)
    {
        if (tabella_.state() == db::DataSet::State::Edit || tabella_.state() == db::DataSet::State::Insert)
            tabella_.post();
        segnalibro_ = tabella_.bookmark();
        tabella_.disableControls();
    }
    // This destructor may run during unwinding, where a throw would end the program, so a failed
    // return to the old row is swallowed and the controls are enabled in any case.
    ~PosizioneConservata()
    {
        try {
            if (tabella_.active() && tabella_.bookmarkValid(segnalibro_))
                tabella_.gotoBookmark(segnalibro_);
        } catch (const std::exception&) {
            // The place is lost, the run's outcome is not.
        }
        tabella_.enableControls();
    }

private:
    TTabIntTmp& tabella_;
    db::Bookmark segnalibro_ = db::kNoBookmark;
};

} // namespace

// database_, tabIntTmp_ and mainTable_ are kept as the given pointers and may be null:
// DeterminaTipoCampo and tipoCampo check them before use.
TIBFQuerForm::TIBFQuerForm(QWidget* owner, db::Database* database, TTabIntTmp* tabIntTmp, db::DataSet* mainTable,
                           const QString& directoryTabelle, const QString& directoryLavoro, int livelloCatena,
                           const QString& ditta, const QString& directoryBin)
    : ui::Form(owner)
    , database_(database)
    , tabIntTmp_(tabIntTmp)
    , mainTable_(mainTable)
    , directoryTabelle_(directoryTabelle)
    , directoryLavoro_(directoryLavoro)
    , livelloCatena_(livelloCatena)
    , ditta_(ditta)
    , directoryBin_(directoryBin)
{
    setObjectName(QStringLiteral("IBFQuerForm"));
    setCaption(QStringLiteral("Form di appoggio per funzioni query"));
    setPosition(ui::Position::ScreenCenter);
    setFormWidth(435);
    setFormHeight(300);

    MemoPerClipboard = new QPlainTextEdit(this);
    MemoPerClipboard->setObjectName(QStringLiteral("MemoPerClipboard"));
    MemoPerClipboard->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPerClipboard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoPerClipboard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoPerClipboard);
    layout->addWidget(ButtonOk, 0, Qt::AlignHCenter);

    ui::connect(ButtonOk, &QPushButton::clicked, this, &TIBFQuerForm::ButtonOkClick);
}

TIBFQuerForm::~TIBFQuerForm() = default;

void TIBFQuerForm::ButtonOkClick()
{
    // The whole memo text goes to the clipboard whatever is selected, and then the dialog closes
    // with mrOk.
    MemoPerClipboard->selectAll();
    QApplication::clipboard()->setText(MemoPerClipboard->toPlainText());
    setModalResult(ui::mrOk);
}

void TIBFQuerForm::chiudiTabelleCalcolate()
{
    // Our own tables of the last run are released first, so that they are
    // found free (and reused) by this one.
    if (sommaProg_)
        sommaProg_->release();
    if (intero_)
        intero_->release();
}

bool TIBFQuerForm::EseguiInterrogazione(TTabIntTmp& tabella, const QString& tabellaPrincipale, db::Query& risposta,
                                        bool affiancata)
{
    // The flags are reset on each run, so nothing from an earlier run carries over.
    bool riuscita = false;
    Ordinata = false;
    messaggioMostrato_ = false;
    formuleTralasciate_ = false;
    try {
        PosizioneConservata posizione(tabella);
        const std::vector<RigaDefinizione> righe = LeggiDefinizione(tabella);
        if (!affiancata) {
            // An empty definition gives false and the generic message.
            riuscita = !righe.empty() && interroga(righe, righe.front().numero, righe.back().numero,
                                                   tabellaPrincipale, risposta, true);
        } else {
            // Each part ends with its end-of-part row; an added part starts
            // with its header, which is not part of its SELECT.
            std::vector<QStringList> parti;
            riuscita = true;
            // Parts are cut at end-of-part rows. With rows 1 to 9, an end row 4, a join header 5
            // and an end row 9, the first part is 1..4, i jumps past the header, and the second
            // part is 6..9. An end row with no header after it leaves inizio unchanged, so the
            // next part starts where this one did. Rows after the last end row belong to no part,
            // and the first failure stops the loop.
            int inizio = 1;
            size_t i = 0;
            while (i < righe.size() && riuscita) {
                if (RigaFineParte(righe[i].mostra)) {
                    // Each part is opened on its own and without calculated columns; only its SQL
                    // text is kept for the join.
                    if (interroga(righe, inizio, righe[i].numero, tabellaPrincipale, risposta, false))
                        parti.push_back(risposta.sql());
                    else
                        riuscita = false;
                    if (i + 1 < righe.size() && TestataJoin(righe[i + 1].mostra) && i + 2 < righe.size()) {
                        i += 2;
                        inizio = righe[i].numero;
                        continue;
                    }
                }
                ++i;
            }
            if (riuscita) {
                // The last part's answer is closed and given the joined text. If that text does
                // not open, the run fails with the generic message; in clipboard mode it is not
                // opened at all.
                risposta.close();
                risposta.setSql(UnisciParti(parti));
                rispostaMostrata_ = &risposta;
                if (!ModoClipboard) {
                    try {
                        risposta.open();
                    } catch (const std::exception&) {
                        riuscita = false;
                    }
                }
                if (riuscita && formuleTralasciate_ && !ModoClipboard)
                    ui::messageBox(QStringLiteral("Le colonne SOMMAPROG e INTEROKVX non si calcolano nelle query "
                                                  "affiancate: la risposta le tralascia."),
                                   ui::MessageKind::Information);
            }
        }
        // In clipboard mode nothing was opened: the answer's SQL, reshaped by TestoPerClipboard,
        // fills the memo one entry per line.
        if (riuscita && ModoClipboard) {
            MemoPerClipboard->clear();
            MemoPerClipboard->setPlainText(TestoPerClipboard(risposta.sql()).join(QLatin1Char('\n')));
        }
    } catch (const std::exception&) {
        riuscita = false;
    }
    // Shown only when nothing more specific was shown earlier in this run.
    if (!riuscita && !messaggioMostrato_)
        ui::messageBox(kMessaggioSintassi, ui::MessageKind::Plain);
    return riuscita;
}

bool TIBFQuerForm::Interroga(int primo, int ultimo, TTabIntTmp& tabella, const QString& tabellaPrincipale,
                             db::Query& risposta, bool conColonneCalcolate)
{
    return interroga(LeggiDefinizione(tabella), primo, ultimo, tabellaPrincipale, risposta, conColonneCalcolate);
}

bool TIBFQuerForm::interroga(const std::vector<RigaDefinizione>& definizione, int primo, int ultimo,
                             const QString& tabellaPrincipale, db::Query& risposta, bool conColonneCalcolate)
{
    // Row numbers are inclusive at both ends. Rows outside the range are dropped, but the whole
    // definition stays available to the type lookup below.
    std::vector<RigaDefinizione> righe;
    for (const RigaDefinizione& riga : definizione) {
        if (riga.numero >= primo && riga.numero <= ultimo)
            righe.push_back(riga);
    }
    // The work tables of the last run and the previous answer are released before the new SQL is
    // set.
    chiudiTabelleCalcolate();
    risposta.close();
    risposta.setDatabase(database_);
    risposta.setSql({});
    rispostaMostrata_ = &risposta;

    // Types are looked up in the full definition because a part's join header lies outside its
    // range: the part loop in EseguiInterrogazione starts a part just after its header.
    const TipoCampoFn tipo = [&](const QString& nome) { return tipoCampo(definizione, nome); };
    const SelectGenerata generata = GeneraSelect(righe, tabellaPrincipale, tipo);
    if (!generata.errore.isEmpty()) {
        ui::messageBox(kMessaggioSintassi + QLatin1Char('\n') + generata.errore, ui::MessageKind::Plain);
        messaggioMostrato_ = true;
        return false;
    }
    const bool calcolate = !generata.formuleSommaProg.isEmpty() || !generata.formuleIntero.isEmpty();
    // When calculated columns are not wanted, as for a side-by-side part, the code only records
    // whether there were any, for the later notice.
    if (!conColonneCalcolate) {
        formuleTralasciate_ = formuleTralasciate_ || calcolate;
        risposta.setSql(generata.sql);
    } else {
        // A running sum reads the rows in its order list's order.
        risposta.setSql(generata.sql + generata.ordineSommaProg);
    }
    // Clipboard mode stops at the SQL text: nothing is opened and no calculated columns are built.
    if (ModoClipboard)
        return true;
    try {
        risposta.open();
    } catch (const std::exception&) {
        // A failure with no order list to blame goes to spiegaRifiuto, which tries to name the
        // row. With an order list, the SELECT is retried without it, and a second failure returns
        // false without a message of its own.
        if (!conColonneCalcolate || generata.ordineSommaProg.isEmpty()) {
            spiegaRifiuto(righe, tabellaPrincipale, tipo);
            return false;
        }
        // The order list names what the tables do not have: said, and the
        // rows are summed in the answer's own order.
        try {
            risposta.close();
            risposta.setSql(generata.sql);
            risposta.open();
        } catch (const std::exception&) {
            return false;
        }
        ui::messageBox(QStringLiteral("Errore impostazioni campi ordinamento! Verificare e correggere"),
                       ui::MessageKind::Plain);
    }
    if (!conColonneCalcolate)
        return true;
    return colonneCalcolate(risposta, generata);
}

bool TIBFQuerForm::colonneCalcolate(db::Query& risposta, const SelectGenerata& generata)
{
    // sorgente follows the chain: the answer, then the running-sum table if it ran, then the
    // integer-part table, and the last of these becomes the shown answer. Each work table is made
    // on first need and kept for later runs.
    db::DataSet* sorgente = &risposta;
    try {
        if (!generata.formuleSommaProg.isEmpty()) {
            if (!sommaProg_)
                sommaProg_ = std::make_unique<worktables::WorkTable>();
            EseguiPasso(PassoRisposta::SommaProgressiva, *sorgente, generata.formuleSommaProg, directoryLavoro_,
                        *sommaProg_);
            sorgente = sommaProg_.get();
        }
        if (!generata.formuleIntero.isEmpty()) {
            if (!intero_)
                intero_ = std::make_unique<worktables::WorkTable>();
            EseguiPasso(PassoRisposta::ParteIntera, *sorgente, generata.formuleIntero, directoryLavoro_, *intero_);
            // The running-sum table is released once the integer-part step has read it.
            if (sorgente == sommaProg_.get())
                sommaProg_->release();
            sorgente = intero_.get();
        }
    } catch (const FormulaNonValida&) {
        chiudiTabelleCalcolate();
        return false;
    } catch (const std::exception& errore) {
        // Not a bad formula: the work table could not be written (a working
        // folder that cannot be made, a full disk). Said as it is.
        chiudiTabelleCalcolate();
        ui::messageBox(QStringLiteral("Impossibile calcolare le colonne SOMMAPROG e INTEROKVX: ")
                           + ui::exceptionText(errore),
                       ui::MessageKind::Error);
        messaggioMostrato_ = true;
        return false;
    }
    rispostaMostrata_ = sorgente;
    return true;
}

void TIBFQuerForm::spiegaRifiuto(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                                 const TipoCampoFn& tipo)
{
    // Each trial opens its own query on the same database. RigaRifiutata is given this function to
    // try SQL texts and returns the row text to show, if there is one.
    const auto prova = [this](const QStringList& sql) {
        db::Query select;
        select.setDatabase(database_);
        select.setSql(sql);
        select.open();
    };
    try {
        if (const std::optional<QString> riga = RigaRifiutata(righe, tabellaPrincipale, tipo, prova)) {
            ui::messageBox(kMessaggioSintassi + QLatin1Char('\n') + *riga, ui::MessageKind::Plain);
            messaggioMostrato_ = true;
        }
    } catch (const std::exception&) {
        // Not told which row: the run's own message still says it failed.
    }
}

db::FieldType TIBFQuerForm::DeterminaTipoCampo(const QString& nome)
{
    // The definition is read again on each call, so the latest rows count; without a definition
    // table the type is Unknown.
    return tabIntTmp_ ? tipoCampo(LeggiDefinizione(*tabIntTmp_), nome) : db::FieldType::Unknown;
}

db::FieldType TIBFQuerForm::tipoCampo(const std::vector<RigaDefinizione>& definizione, const QString& nome)
{
    try {
        const int punto = nome.indexOf(QLatin1Char('.'));
        // A name without a dot is a main-table field, looked up only while that table is open.
        if (punto < 0) {
            const db::Field* campo = mainTable_ && mainTable_->active() ? mainTable_->findField(nome) : nullptr;
            return campo ? campo->dataType() : db::FieldType::Unknown;
        }
        // The exact name is searched first. The reverse search then starts at that row itself,
        // since make_reverse_iterator(trovata + 1) points at trovata.
        const auto trovata = std::find_if(definizione.begin(), definizione.end(),
                                          [&](const RigaDefinizione& r) { return r.nome == nome; });
        if (trovata == definizione.end())
            return db::FieldType::Unknown;
        // The nearest join header above the row names the table.
        auto riga = std::find_if(std::make_reverse_iterator(trovata + 1), definizione.rend(),
                                 [](const RigaDefinizione& r) { return TestataJoin(r.mostra); });
        if (riga == definizione.rend() || !database_)
            return db::FieldType::Unknown;
        // The header reads "TABELLA = A".
        const QString nomeTabella = riga->nome.left(riga->nome.indexOf(QLatin1Char('=')) - 1);
        db::Table tabellaCollegata;
        tabellaCollegata.setDatabase(database_);
        tabellaCollegata.setTableName(nomeTabella);
        // The linked table is opened for each lookup, and the field is found by the text after the
        // first dot, so "A.CODICE" gives "CODICE". Any failure, such as a table that cannot be
        // opened, makes the type Unknown.
        tabellaCollegata.open();
        const db::Field* campo = tabellaCollegata.findField(nome.mid(punto + 1));
        return campo ? campo->dataType() : db::FieldType::Unknown;
    } catch (const std::exception&) {
        return db::FieldType::Unknown;
    }
}

} // namespace query
