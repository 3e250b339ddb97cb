#pragma once
// How a grid's sort lives in its stored layout rows: each row's Ordinamento
// value carries the single key's direction or a key's place in a list (see
// sort_state.h). Reading the sort back and writing it into rows to store are
// plain functions of the rows, so one read of the layout serves the sort and
// the columns alike.
#include "grid/layout_store.h"
#include "grid/sort_state.h"

#include <QList>
#include <QVariant>
#include <functional>

namespace grid {

// The ORDER BY text for a stored field: the host's expression for a computed
// field, else the stored origin, else the field name.
using EspressioneCampo = std::function<QString(const QString& campo, const QString& origine)>;

// The sort the stored rows give, taken in the order the layout table returns
// them. A mode of 0 is decided first: several keys when any stored value
// belongs to a list, one key otherwise. One key: the first row with a value;
// none clears the key, and a stored 0 keeps the key the grid had. Several
// keys: the rows with a value other than 0 in key order.
SortState ordinamentoDaRighe(const QList<LayoutRow>& righe, const SortState& attuale,
                             const EspressioneCampo& espressione);

// The Ordinamento value a field's row is stored with: the single key's
// direction, the list code of its key, or null when it is no key.
QVariant ordinamentoDelCampo(const SortState& ordinamento, const QString& nomeCampo);

// True when the stored rows carry another sort than `ordinamento` for one of
// its keys.
bool ordinamentoCambiato(const SortState& ordinamento, const QList<LayoutRow>& righe);

} // namespace grid
