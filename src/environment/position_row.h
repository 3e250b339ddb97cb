#pragma once
// A window's row in a form-position table (STOPOS1, or a table with its
// columns): keyed by situation, user and project, it holds integers such as
// PosX, PosY, DimX, DimY and Info1..Info4. The main windows store their
// place and size there, the grids' search dialog its place and choices.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace db { class Database; }

namespace environment {

struct ChiavePosizione {
    int utente = 0;
    int situazione = 0;
    int progetto = 0;
};

// Named integer columns of the row, in the order they are written.
using ValoriPosizione = QList<std::pair<QString, int>>;

// The three WHERE lines that select the key's row.
QStringList righeChiavePosizione(const ChiavePosizione& chiave);

// The values of the named columns, or nothing when the key has no row.
// Reads in a read-only transaction of its own; database errors (a missing
// table or column among them) reach the caller.
std::optional<ValoriPosizione> LeggiRigaPosizione(db::Database& database, const QString& tabella,
                                                  const ChiavePosizione& chiave, const QStringList& colonne);

// Writes the values into the key's row, inserting the row with its key
// when there is none, and commits; a row that already holds every value is
// left alone. Nothing is written when a database error (a lock held by
// another session among them, which is not waited for) reaches the caller.
void ScriviRigaPosizione(db::Database& database, const QString& tabella, const ChiavePosizione& chiave,
                         const ValoriPosizione& valori);

} // namespace environment
