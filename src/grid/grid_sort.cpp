// Sorting by a double click on a column title: one key without Ctrl, a list
// of keys with Ctrl held.
#include "grid/zevazaz.h"

#include "db/memory_data.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/message_box.h"
#include "ui/testing.h"

namespace grid {

// True at once for a small table or when the settings allow search on any column; otherwise only
// when the name matches an indexed field, compared in capitals.
bool TZEVAzaz::campoConsentito(const QString& campo) const
{
    if (TabellaPiccola || settings_.ricercaSempre)
        return true;
    for (const QString& indicizzato : campiIndicizzati())
        if (indicizzato.toUpper() == campo.toUpper())
            return true;
    return false;
}

void TZEVAzaz::dblClick()
{
    const bool ctrl = ui::ctrlPressed();
    // Ctrl switches the mode first: entering multiple mode keeps the current single key, if any,
    // as the first key; leaving it makes the first key the single one, or an empty key when there
    // is none.
    if (ctrl && sort_.modo == ModoOrdinamento::Singolo) {
        sort_.modo = ModoOrdinamento::Multiplo;
        sort_.chiavi.clear();
        if (!sort_.singola.campo.isEmpty())
            sort_.chiavi << sort_.singola;
    } else if (!ctrl && sort_.modo == ModoOrdinamento::Multiplo) {
        sort_.modo = ModoOrdinamento::Singolo;
        sort_.singola = sort_.chiavi.value(0);
        sort_.chiavi.clear();
    }

    const ui::GridCoord cell = MouseCoord(lastMouseDown());
    // Only the title row sorts; a double click on a data row goes to the host's handler and the
    // signal.
    if (cell.row != 0) {
        if (OnDblClick)
            OnDblClick();
        emit cellDoubleClicked(cell);
        return;
    }
    // The mouse column is one more than the index column() takes.
    const int colonna = cell.col - 1;
    ui::GridColumn* col = column(colonna);
    if (!col || !col->field())
        return;
    const db::Field* field = col->field();
    const QString nome = field->fieldName().toUpper();
    // Kinds 0 and 1 read a large table through an index; memory data has none to miss.
    const bool controlla = TipoTabella == kDatiQuery || TipoTabella == kDatiTabella;

    if (sort_.modo == ModoOrdinamento::Singolo) {
        const bool stesso = nome.compare(sort_.singola.campo, Qt::CaseInsensitive) == 0;
        // Only a second click on the ascending key turns it descending: NOME ascending, clicked
        // again, becomes descending, and a third click makes it ascending.
        sort_.singola.direzione = stesso && sort_.singola.direzione == kAscending ? kDescending : kAscending;
        sort_.singola.campo = nome;
        // The sort expression: a personalised field's decoding at the same index, else the field's
        // origin in capitals, else the bare name.
        const int i = CampiPersonalizzati.indexOf(nome);
        if (i >= 0 && i < CampiPersonalizzatiDecodifica.size())
            sort_.singola.espressione = CampiPersonalizzatiDecodifica[i];
        else if (!field->origin().isEmpty())
            sort_.singola.espressione = field->origin().toUpper();
        else
            sort_.singola.espressione = nome;
        sort_.singola.colonna = colonna;
        if (controlla && !campoConsentito(nome)) {
            ui::messageBox(kMessaggioNonIndicizzato, ui::MessageKind::Warning);
            return;
        }
        applicaOrdinamento(colonna, nome);
        return;
    }

    int k = 0;
    // An existing key of this field flips its direction; a new field is appended as a default key,
    // so k indexes it either way.
    while (k < sort_.chiavi.size() && sort_.chiavi[k].campo.toUpper() != nome)
        ++k;
    if (k == sort_.chiavi.size()) {
        sort_.chiavi << SortKey();
    } else {
        sort_.chiavi[k].direzione = sort_.chiavi[k].direzione == kAscending ? kDescending : kAscending;
    }
    // Taken only after the append, which can move the list's elements.
    SortKey& key = sort_.chiavi[k];
    key.campo = nome;
    key.espressione = field->origin().toUpper();
    key.colonna = colonna;
    if (controlla && !campoConsentito(nome)) {
        ui::messageBox(kMessaggioNonIndicizzato, ui::MessageKind::Warning);
        return;
    }
    // Each key ends with a semicolon: NOME then CITTA give "NOME;CITTA;".
    QString lista;
    for (const SortKey& chiave : sort_.chiavi)
        lista += chiave.campo + QLatin1Char(';');
    applicaOrdinamento(colonna, lista);
}

void TZEVAzaz::applicaOrdinamento(int colonna, const QString& chiavi)
{
    SalvaAspettoGriglia();
    if (TipoTabella == kDatiQuery) {
        if (auto* query = qobject_cast<db::Query*>(sorgente_)) {
            query->close();
            // A query goes back to its base SQL plus the current search; the key list is not
            // passed to it here.
            query->sql() = SQLIniziale;
            query->sql() << CondizioneRicerca;
            query->open();
            setSelectedIndex(colonna);
        }
    } else if (TipoTabella == kDatiMemoria) {
        if (auto* memory = qobject_cast<db::MemoryData*>(sorgente_)) {
            // Memory data takes one direction for all keys: the single key's, or the first key's
            // in multiple mode.
            const int direzione = sort_.modo == ModoOrdinamento::Singolo ? sort_.singola.direzione
                                                  : sort_.chiavi.value(0).direzione;
            memory->sortOnFields(chiavi, true, direzione == kDescending);
        }
    } else if (TipoTabella == kDatiTabella) {
        if (auto* table = qobject_cast<db::Table*>(sorgente_)) {
            table->setIndexFieldNames(chiavi);
            CaricaAspettoGriglia();
        }
    }
    coloraTitoli();
}

} // namespace grid
