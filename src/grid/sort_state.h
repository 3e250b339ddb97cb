#pragma once
// How a grid orders its records: one key, or a list of keys, each with the
// column it came from. Stored in the layout table's Ordinamento column:
// 1/2 for the single key's direction, 10 x (k + 1) for key k of a list,
// negated when that key is descending.
#include <QList>
#include <QString>

namespace grid {

inline constexpr int kAscending = 1;
inline constexpr int kDescending = 2;

struct SortKey {
    QString campo;        // upper-case field name
    QString espressione;  // SQL text used in ORDER BY
    int colonna = -1;     // column index, -1 when none
    int direzione = kAscending;
};

// Undecided until the stored layout or the user's first click says.
enum class ModoOrdinamento { Indeciso, Singolo, Multiplo };

struct SortState {
    ModoOrdinamento modo = ModoOrdinamento::Indeciso;
    SortKey singola;
    QList<SortKey> chiavi;

    void reset() { *this = SortState(); }
};

// The stored Ordinamento text of key k of a list.
inline QString ordinamentoChiave(int k, int direzione)
{
    const QString value = QString::number(10 * (k + 1));
    return direzione == kDescending ? QLatin1Char('-') + value : value;
}

// True when a stored Ordinamento value belongs to a several-key layout.
inline bool ordinamentoMultiplo(int value)
{
    return value > 2 || value < -2;
}

} // namespace grid
