#pragma once
// The SQL text of a grid search, built without widgets: the condition line
// on the searched field, the ORDER BY lines of the dialog's sort choice, and
// the all-column condition. Every typed value has its apostrophes replaced
// by the acute accent, as the journal stores them, and goes between quotes
// through db::sqlEscape.
#include "db/field.h"
#include "grid/order_by.h"

#include <QDate>
#include <QStringList>

namespace grid {

// How a field's values are compared in a search.
enum class ClasseValore { Testo, Numero, Data, Binario };
ClasseValore classeDi(db::FieldType type);

// Search types (the dialog's "Tipo ricerca") and sort choices ("Tipo ordinamento").
enum TipoRicerca { kMaggioreUguale = 0, kContiene = 1, kIniziaCon = 2 };
enum SceltaOrdine { kOrdineGriglia = 0, kCrescente = 1, kDecrescente = 2 };

struct RicercaCampo {
    ClasseValore classe = ClasseValore::Testo;
    QString espressione;  // the field's search expression, without UPPER
    QString testo;        // the typed value
    int tipo = kMaggioreUguale;
    bool upper = true;
    QDate dal;            // date class: the first date (required)
    QDate al;             // and the optional second one (invalid: none)

    // UPPER applies to text fields only.
    bool maiuscole() const { return upper && classe == ClasseValore::Testo; }
};

// "WHERE", or "AND" when a line of the base SQL already has a WHERE
// (compared upper-case).
QString connettivoIniziale(const QStringList& sqlIniziale);

// The condition line of a field search. `connettivo` is used and becomes
// "AND" for whatever condition follows.
QString condizioneRicerca(const RicercaCampo& ricerca, QString& connettivo);

// The ORDER BY line of the sort choices kCrescente and kDecrescente.
QStringList ordineRicerca(int scelta, const RicercaCampo& ricerca);

// A field of the all-column search: its name and how its values compare.
struct CampoGenerico {
    QString nome;
    ClasseValore classe = ClasseValore::Testo;
};

// The lines of the all-column search: every field CONTAINING the text,
// upper-cased, after "WHERE(" or, when the base SQL has a WHERE (exact
// case), "AND(". With a value that is not plain ASCII, number and date
// fields are compared as UTF-8 text.
QStringList condizioneGenerica(const QStringList& sqlIniziale, const QList<CampoGenerico>& campi,
                               const QString& testo);

} // namespace grid
