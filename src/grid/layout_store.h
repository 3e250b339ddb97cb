#pragma once
// A grid's stored column layout in the layout table (normally STOASP1):
// one row per column of a grid identity (situation, user, project).
#include "grid/sort_state.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Database;
class Query;
class Transaction;
}

namespace grid {

struct GridIdentity {
    int situazione = 0;
    int utente = 0;
    int progetto = 0;
};

struct LayoutRow {
    QString origine;       // upper-case TABLE.FIELD
    QString nomeCampo;     // upper-case field name
    QString nomeColonna;   // title caption
    int posizione = 0;
    int larghezza = 0;
    QVariant ordinamento;  // null, or the stored text/number
    qint64 coloreColonna = 0;
    int visibile = 1;
};

// The three lines that select a grid identity's rows, after the FROM line.
QStringList righeIdentita(const GridIdentity& id);

// Reads the identity's rows, in stored order or ordered by Posizione, on a
// transaction and query of their own. Database errors reach the caller.
QList<LayoutRow> leggiAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                              bool ordinaPerPosizione);

// Reads an identity's rows (as leggiAspetto, in stored order) again and
// again on one prepared statement: a grid reads its layout at every open of
// its data. The statement is prepared again when the database, its
// connection, the table or the identity changes.
class LetturaAspetto {
public:
    LetturaAspetto();
    ~LetturaAspetto();
    LetturaAspetto(const LetturaAspetto&) = delete;
    LetturaAspetto& operator=(const LetturaAspetto&) = delete;

    QList<LayoutRow> leggi(db::Database& database, const QString& tabella, const GridIdentity& id);

private:
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> query_;
};

// Replaces the identity's rows with `rows` and commits. Database errors
// reach the caller and nothing is committed then.
void riscriviAspetto(db::Database& database, const QString& tabella, const GridIdentity& id,
                     const QList<LayoutRow>& rows);

// The personalisation dialog's statements: the identity's rows with the
// columns it edits, and the WHERE lines of the update that writes one of
// them back, matched on its :Posizione.
QStringList sqlRighePersonalizzabili(const QString& tabella, const GridIdentity& id);
QStringList sqlChiaveRigaPersonalizzata(const GridIdentity& id);

// Deletes the identity's rows and commits. Database errors reach the caller
// and nothing is deleted then.
void cancellaAspetto(db::Database& database, const QString& tabella, const GridIdentity& id);

// Whether the layout on screen (`attuali`, one row per field in field
// order, with its width; -1 for a field without a column) differs from the
// stored rows (`salvate`, ordered by Posizione) in what a grid stores when
// it closes: the fields and their order, the widths, or the sort. Captions,
// colours and visibility are stored by the personalisation dialog, not here.
bool aspettoCambiato(const QList<LayoutRow>& salvate, const QList<LayoutRow>& attuali, const SortState& sort);

} // namespace grid
