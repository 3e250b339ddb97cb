// The grid's searches: the field search run from its dialog as the user
// types, the all-column search, and the cancel of either.
#include "grid/zevazaz.h"

#include "db/database.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "db/table.h"
#include "environment/edit_data.h"
#include "environment/sql_values.h"
#include "environment/position_row.h"
#include "grid/search_dialog.h"
#include "grid/search_sql.h"
#include "os/format_settings.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace grid {

namespace {

// The search dialog keeps its row in the form-position table under the
// grid's own identity.
environment::ChiavePosizione chiaveDi(const GridIdentity& id)
{
    // The key is built in the order user, situation, project.
    return {id.utente, id.situazione, id.progetto};
}

// A date typed in full (dd/mm/yyyy); invalid otherwise.
QDate dataCompleta(const QString& testo)
{
    // Anything but exactly ten characters is rejected at once. A date still being typed, such as
    // nine characters, gives an invalid QDate.
    QDate data;
    if (testo.size() != 10 || !os::textToDate(testo, data))
        return {};
    return data;
}

// Fires the end-of-search event however a search ends, so the host's
// start and end events always come in pairs.
class FineRicerca {
public:
    // Fires the start event only if it is set.
    explicit FineRicerca(TZEVAzaz& grid) : grid_(grid)
    {
        if (grid_.OnInizioRicerca)
            grid_.OnInizioRicerca(grid_);
    }
    ~FineRicerca()
    {
        // The end handler runs under ui::guarded, so an exception from it does not leave the
        // destructor.
        if (grid_.OnFineRicerca)
            ui::guarded([this] { grid_.OnFineRicerca(grid_); });
    }
    // Copying is deleted so each object fires its end event once.
    FineRicerca(const FineRicerca&) = delete;
    FineRicerca& operator=(const FineRicerca&) = delete;

private:
    TZEVAzaz& grid_;
};

// Clears the grid's open-dialog state however the field search ends.
struct DialogoAperto {
    // References to the grid's own members, so the grid sees the open dialog while it exists and
    // sees nullptr and false once this object is destroyed.
    TRZEVAzazForm*& dialogo;
    bool& aperto;
    DialogoAperto(TRZEVAzazForm*& d, bool& a, TRZEVAzazForm* nuovo) : dialogo(d), aperto(a)
    {
        dialogo = nuovo;
        aperto = true;
    }
    ~DialogoAperto()
    {
        dialogo = nullptr;
        aperto = false;
    }
};

} // namespace

void TZEVAzaz::RicercaCampoCorrente()
{
    {
        // The inner scope destroys eventi, and so fires the end event, before the grid's look is
        // reloaded below. It also fires when ricercaCampo returns false.
        const FineRicerca eventi(*this);
        if (!ricercaCampo())
            return;
    }
    if (TipoTabella == kDatiQuery) {
        // Once a query search is over, the search field is cleared and the look saved in
        // ricercaCampo is put back.
        campoRicerca.clear();
        CaricaAspettoGriglia();
    }
}

bool TZEVAzaz::ricercaCampo()
{
    db::Field* field = selectedField();
    const QString nome = field ? field->fieldName().toUpper() : QString();
    // Without a selected field it returns silently. In query mode, a field that campoConsentito
    // rejects produces the warning first.
    if (!field || (TipoTabella == kDatiQuery && !campoConsentito(nome))) {
        if (field)
            ui::messageBox(kMessaggioNonIndicizzato, ui::MessageKind::Warning);
        return false;
    }
    if (TipoTabella == kDatiQuery)
        SalvaAspettoGriglia();
    campoRicerca = nome;
    // Expression and value class are kept in members so eseguiRicercaQuery can rebuild the
    // condition later from them alone.
    espressioneRicerca_ = espressioneDa(nome, field->origin());
    classeRicerca_ = static_cast<int>(classeDi(field->dataType()));
    const auto classe = static_cast<ClasseValore>(classeRicerca_);

    // The dialog lives on the stack until this function returns; dialogo_ points to it only inside
    // the block below.
    TRZEVAzazForm dialogo(this);
    dialogo.setFont(font());
    {
        DialogoAperto aperto(dialogo_, dialogoRicercaAperto, &dialogo);
        if (TipoTabella == kDatiQuery)
            dialogo.EditGenerica->setEnabled(true);
        // The saved position and choices are loaded before the per-type changes below, so a saved
        // search-type index can still be remapped.
        caricaDialogo(dialogo);
        const bool data = TipoTabella == kDatiQuery && classe == ClasseValore::Data;
        if (TipoTabella == kDatiQuery && classe == ClasseValore::Numero) {
            const int indice = dialogo.EditTipoRicerca->itemIndex();
            // Numbers get a two-item list. A saved index 2 has no item in it and falls back to 0,
            // while 0 or 1 is kept.
            dialogo.EditTipoRicerca->setItems({QStringLiteral(">="), QStringLiteral("LIKE %%")}, 2);
            dialogo.EditTipoRicerca->setItemIndex(indice == 2 ? 0 : indice);
        } else if (data) {
            // The first date takes the place of the text box.
            dialogo.EditStringa->hide();
            dialogo.EditData1->show();
            dialogo.EditData2->show();
            dialogo.Label1->setText(QStringLiteral("Inserisci una data compresa tra:"));
            dialogo.Label2->show();
            dialogo.EditData1->setFocus();
            dialogo.EditTipoRicerca->hide();
        }
        const ui::GridColumn* col = column(selectedIndex());
        dialogo.setCaption(QStringLiteral("Ricerca su ") + (col ? col->title() : nome));

        auto modifica = [this] { modificaRicerca(); };
        // The connection is kept so the all-fields toggle can detach typing-driven searches and
        // attach them again.
        QMetaObject::Connection testo = ui::connect(dialogo.EditStringa, &QLineEdit::textChanged, &dialogo, modifica);
        ui::connect(dialogo.ButtonAggRete, &QPushButton::clicked, &dialogo, modifica);
        ui::connect(&dialogo, &TRZEVAzazForm::invio, &dialogo, [this] { invioRicerca(); });
        ui::connect(&dialogo, &TRZEVAzazForm::esc, &dialogo, [this] { escRicerca(); });
        ui::connect(dialogo.ButtonEsegui, &QPushButton::clicked, &dialogo, [this] { ricercaGenerica(); });
        // Holds the field caption while the dialog is in all-fields mode, so it can be restored
        // when the box is unchecked.
        QString titolo;
        ui::connect(dialogo.EditGenerica, &QCheckBox::toggled, &dialogo, [&, data, modifica](bool generica) {
            dialogo.EditTipoRicerca->setEnabled(!generica);
            dialogo.EditUpper->setEnabled(!generica);
            dialogo.ButtonAggRete->setEnabled(!generica);
            dialogo.EditOrdinamento->setEnabled(!generica);
            // In all-fields mode only the Esegui button runs the search; typing no longer starts
            // one.
            dialogo.ButtonEsegui->setEnabled(generica);
            dialogo.tastiStringa = !generica;
            if (generica) {
                dialogo.EditStringa->show();
                dialogo.EditData1->hide();
                disconnect(testo);
                titolo = dialogo.caption();
                dialogo.setCaption(QStringLiteral("Ricerca su TUTTI i campi"));
            } else {
                // Leaving all-fields mode puts the date box back in place of the text box for date
                // fields.
                if (data) {
                    dialogo.EditStringa->hide();
                    dialogo.EditData1->show();
                }
                testo = ui::connect(dialogo.EditStringa, &QLineEdit::textChanged, &dialogo, modifica);
                dialogo.setCaption(titolo);
            }
        });
        if (TipoTabella == kDatiQuery && classe == ClasseValore::Binario)
            dialogo.EditUpper->setEnabled(false);

        dialogo.ShowModal();
        // Stopping the timer keeps a pending delayed search from running after the dialog has
        // closed.
        timer_->stop();
        // The last text, case option and type are copied into members so filtraRecord can still
        // filter once dialogo_ is null.
        testoRicerca_ = dialogo.EditStringa->text();
        upperRicerca_ = dialogo.EditUpper->isChecked();
        tipoRicerca_ = dialogo.EditTipoRicerca->itemIndex();
        // Runs while the dialog still exists, before DialogoAperto resets the grid's pointer.
        salvaDialogo(dialogo);
    }
    return true;
}

void TZEVAzaz::modificaRicerca()
{
    // With the timer on, each change restarts it, so the search runs only once typing pauses. With
    // it off, every change searches at once.
    if (settings_.timerRicerca) {
        timer_->stop();
        timer_->start();
    } else {
        eseguiRicerca();
    }
}

void TZEVAzaz::eseguiRicerca()
{
    // Stopping the timer here keeps a direct call and a pending timeout from both running. Without
    // an open dialog there is nothing to read.
    timer_->stop();
    if (!dialogo_)
        return;
    if (TipoTabella == kDatiQuery)
        eseguiRicercaQuery();
    else
        eseguiRicercaFiltro();
}

void TZEVAzaz::eseguiRicercaQuery()
{
    auto* query = qobject_cast<db::Query*>(sorgente_);
    if (!query)
        return;
    TRZEVAzazForm& dialogo = *dialogo_;
    RicercaCampo ricerca;
    ricerca.classe = static_cast<ClasseValore>(classeRicerca_);
    ricerca.espressione = espressioneRicerca_;
    ricerca.testo = dialogo.EditStringa->text();
    ricerca.tipo = dialogo.EditTipoRicerca->itemIndex();
    ricerca.upper = dialogo.EditUpper->isChecked();
    const bool data = ricerca.classe == ClasseValore::Data;
    // A partly typed first date returns early and leaves the query as it is. An empty one leaves
    // dal invalid, and the condition is skipped below. The second date may stay invalid. The type
    // is forced to kMaggioreUguale and shown in the dialog.
    if (data) {
        // A date not yet typed in full would make a wrong condition; an
        // empty one shows every row again.
        ricerca.dal = dataCompleta(dialogo.EditData1->text());
        if (!ricerca.dal.isValid() && !dialogo.EditData1->text().isEmpty())
            return;
        ricerca.al = dataCompleta(dialogo.EditData2->text());
        ricerca.tipo = kMaggioreUguale;
        dialogo.EditTipoRicerca->setItemIndex(kMaggioreUguale);
    }

    // The connective is taken from SQLIniziale before the SQL is replaced.
    QString connettivo = connettivoIniziale(SQLIniziale);
    query->close();
    // The SQL is reset to the base text each time, so conditions never build up.
    query->sql() = SQLIniziale;
    // An emptied box is no search: the condition must not come back with
    // the host's next reopening.
    CondizioneRicerca.clear();
    // For dates the condition is built as soon as the first date box has text, even with an empty
    // text box.
    if (!ricerca.testo.isEmpty() || (data && !dialogo.EditData1->text().isEmpty())) {
        CondizioneRicerca = condizioneRicerca(ricerca, connettivo);
        query->sql() << CondizioneRicerca;
        const int scelta = dialogo.EditOrdinamento->itemIndex();
        // Grid order uses sort_ and the column origins, or an empty list when the query has no
        // database. Any other choice is ordered by ordineRicerca.
        if (scelta == kOrdineGriglia)
            query->sql() << ordineGriglia(sort_,
                                          query->database() ? originiColonne(*query->database(), SQLIniziale) : QStringList(),
                                          ricerca.maiuscole(), OrderBy);
        else
            query->sql() << ordineRicerca(scelta, ricerca);
    }
    try {
        query->open();
    } catch (...) {
        // A condition the database refused (a number it cannot read) is
        // dropped, or every later reopening would fail with it; the rows
        // come back without it and the user is told why.
        if (CondizioneRicerca.isEmpty())
            throw;
        CondizioneRicerca.clear();
        query->close();
        query->sql() = SQLIniziale;
        ui::guarded([query] { query->open(); });
        throw;
    }
}

void TZEVAzaz::eseguiRicercaFiltro()
{
    if (!sorgente_)
        return;
    TRZEVAzazForm& dialogo = *dialogo_;
    // For memory data an empty box just turns the filter off.
    if (TipoTabella == kDatiMemoria && dialogo.EditStringa->text().isEmpty()) {
        sorgente_->setFiltered(false);
        return;
    }
    // The host's own filter is saved only on the first install, so later searches never store this
    // grid's lambda as the previous one.
    if (!filtroInstallato_) {
        filtroPrecedente_ = sorgente_->onFilterRecord;
        filtroInstallato_ = true;
    }
    sorgente_->onFilterRecord = [this](db::DataSet& dataSet) { return filtraRecord(dataSet); };
    // Switching off and on again makes the data set apply the filter with the current text.
    sorgente_->setFiltered(false);
    sorgente_->setFiltered(true);
    if (TipoTabella == kDatiTabella) {
        // A table is indexed on the search field. Memory data is sorted on it, descending for
        // kDecrescente, unless grid order is chosen.
        if (auto* table = qobject_cast<db::Table*>(sorgente_))
            table->setIndexFieldNames(campoRicerca);
        sorgente_->first();
        CaricaAspettoGriglia();
    } else if (TipoTabella == kDatiMemoria) {
        const int scelta = dialogo.EditOrdinamento->itemIndex();
        if (auto* memory = qobject_cast<db::MemoryData*>(sorgente_); memory && scelta != kOrdineGriglia)
            memory->sortOnFields(campoRicerca, true, scelta == kDecrescente);
        sorgente_->first();
    }
}

bool TZEVAzaz::filtraRecord(db::DataSet& dataSet)
{
    QString testo = testoRicerca_;
    bool upper = upperRicerca_;
    int tipo = tipoRicerca_;
    // While the dialog is open its live values are used; after it closes, the copies saved in
    // ricercaCampo are used.
    if (dialogo_) {
        testo = dialogo_->EditStringa->text();
        upper = dialogo_->EditUpper->isChecked();
        tipo = dialogo_->EditTipoRicerca->itemIndex();
    }
    // With no search field, or a field missing from the data set, every record is rejected.
    if (campoRicerca.isEmpty())
        return false;
    const db::Field* field = dataSet.findField(campoRicerca);
    if (!field)
        return false;
    QString valore = field->asString();
    // Stored text has the acute accent where the user typed an apostrophe.
    testo = environment::withAcuteAccent(testo);
    // The case option upper-cases both sides, so the comparison ignores case.
    if (upper) {
        valore = valore.toUpper();
        testo = testo.toUpper();
    }
    switch (tipo) {
    case kContiene:
        return valore.contains(testo);
    case kIniziaCon:
        return valore.startsWith(testo);
    default:
        // Any other type compares the UTF-8 bytes. For example, "BETA" >= "B" passes but "AB" >=
        // "B" does not.
        return valore.toUtf8() >= testo.toUtf8();
    }
}

void TZEVAzaz::invioRicerca()
{
    // The search runs under guarded, so the dialog is still closed and the end event still fires
    // if it fails.
    ui::guarded([this] { eseguiRicerca(); });
    if (dialogo_)
        dialogo_->setModalResult(ui::mrOk);
    if (OnFineRicerca)
        OnFineRicerca(*this);
}

void TZEVAzaz::riapriSenzaRicerca()
{
    if (auto* query = qobject_cast<db::Query*>(sorgente_)) {
        // Emptied first: a host that rebuilds the SQL while the query opens
        // appends the condition it finds.
        CondizioneRicerca.clear();
        query->close();
        query->sql() = SQLIniziale;
        query->open();
    }
}

void TZEVAzaz::escRicerca()
{
    // Query grids reopen without the condition and memory data drops its filter. A table grid
    // keeps its filter here.
    timer_->stop();
    if (dialogo_)
        dialogo_->setModalResult(ui::mrCancel);
    if (TipoTabella == kDatiQuery)
        riapriSenzaRicerca();
    else if (TipoTabella == kDatiMemoria && sorgente_)
        sorgente_->setFiltered(false);
}

void TZEVAzaz::ricercaGenerica()
{
    // The start event fires before the checks, so it also fires when there is no query or no
    // dialog.
    if (OnInizioRicerca)
        OnInizioRicerca(*this);
    SalvaAspettoGriglia();
    auto* query = qobject_cast<db::Query*>(sorgente_);
    if (!query || !dialogo_)
        return;
    QList<CampoGenerico> campi;
    // Every field of the open query is listed with its value class, and condizioneGenerica builds
    // one condition over all of them.
    for (int i = 0; i < query->fieldCount(); ++i)
        campi << CampoGenerico{query->field(i)->fieldName(), classeDi(query->field(i)->dataType())};
    CondizioneRicerca.clear();
    query->close();
    query->sql() = SQLIniziale + condizioneGenerica(SQLIniziale, campi, dialogo_->EditStringa->text());
    query->open();
}

void TZEVAzaz::AnnullaRicerca()
{
    // eventi fires the start event now and the end event when this function returns.
    const FineRicerca eventi(*this);
    SalvaAspettoGriglia();
    if (TipoTabella == kDatiQuery) {
        riapriSenzaRicerca();
    } else if (TipoTabella == kDatiTabella && sorgente_) {
        sorgente_->setFiltered(false);
        CaricaAspettoGriglia();
    } else if (TipoTabella == kDatiMemoria && sorgente_) {
        sorgente_->setFiltered(false);
    }
}

// --- the dialog's place and choices in the form-position table ------------------------------------

void TZEVAzaz::caricaDialogo(TRZEVAzazForm& dialogo)
{
    db::Database* database = databaseImpostazioni();
    // Five columns are read in a fixed order: index 0 is PosX, 1 PosY, 2 Info3 (search type), 3
    // Info4 (case option), 4 Info1 (order). With no settings database or no stored row, the dialog
    // is simply centred.
    const auto valori = database ? environment::LeggiRigaPosizione(*database, TabellaPosizioneFinestre, chiaveDi(identita()),
                                                                   {QStringLiteral("PosX"), QStringLiteral("PosY"),
                                                                    QStringLiteral("Info3"), QStringLiteral("Info4"),
                                                                    QStringLiteral("Info1")})
                                 : std::nullopt;
    if (!valori) {
        dialogo.centre();
        return;
    }
    dialogo.setLeft(valori->at(0).second);
    dialogo.setTop(valori->at(1).second);
    dialogo.EditTipoRicerca->setItemIndex(valori->at(2).second);
    // Info4 holds 1 when upper-case matching is on.
    dialogo.EditUpper->setChecked(valori->at(3).second == 1);
    dialogo.EditOrdinamento->setItemIndex(valori->at(4).second);
}

void TZEVAzaz::salvaDialogo(TRZEVAzazForm& dialogo)
{
    db::Database* database = databaseImpostazioni();
    if (!database)
        return;
    // The same five names are written that caricaDialogo reads back. Without a settings database
    // nothing is saved.
    environment::ScriviRigaPosizione(*database, TabellaPosizioneFinestre, chiaveDi(identita()),
                                     {{QStringLiteral("PosX"), dialogo.left()},
                                      {QStringLiteral("PosY"), dialogo.top()},
                                      {QStringLiteral("Info3"), dialogo.EditTipoRicerca->itemIndex()},
                                      {QStringLiteral("Info4"), dialogo.EditUpper->isChecked() ? 1 : 0},
                                      {QStringLiteral("Info1"), dialogo.EditOrdinamento->itemIndex()}});
}

} // namespace grid
