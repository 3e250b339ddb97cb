#pragma once
// The in-memory tables a query tool window works on: the query definition
// (one row per field of the tables in the query, plus the structure rows of
// joins, locks and side-by-side parts), the answer layout and the record
// view. None of them is written to disk.
#include "db/memory_data.h"
#include "ui/windows_color.h"

#include <QString>
#include <QStringList>

namespace query {

class CodiciColonna;

// Row kinds of the definition table (its Mostra field).
enum TipoRiga : int {
    CampoNascosto = 0,
    CampoMostrato = 1,
    CampoPrimaParte = 6, // shown and frozen: a field of the first side-by-side part
    TestataRight = 3,
    FineParte = 7,       // "QUERY BLOCCATA": the lock row or the end of a UNION part
    Collegamento = 8,    // a join link of the joined table above it
    TestataLeft = 9,     // a LEFT JOIN header, or the header of an added UNION part
};

bool RigaCampo(int mostra);          // 0, 1 or 6
bool CampoInRisposta(int mostra);    // 1 or 6
bool TestataJoin(int mostra);        // 9 or 3
bool RigaCollegamento(int mostra);   // 8
bool RigaFineParte(int mostra);      // 7

// The colour the condition grid paints behind a row of this kind (text
// always black); clDefault for a hidden field, which is drawn as usual.
ui::WinColor ColoreTipoRiga(int mostra);

// A field of a joined table is written "A.F": the full stop is always the
// second character, which is how the whole tool tells it from a field of
// the main table.
bool CampoDiTabellaCollegata(const QString& nome);

// The query definition table. Numero equals the row's position: rows are
// appended with the next number and kept in ascending order.
//
// Numero, Nome and Mostra are read-only to the user, and the table refuses
// (silently) any insert and any edit of a structure row unless the tool is
// writing: the tool raises InScrittura around its own changes, most simply
// through a Scrittura guard, which also lifts the read-only marks.
class TTabIntTmp : public db::MemoryData {
    Q_OBJECT
public:
    explicit TTabIntTmp(QObject* parent = nullptr);

    bool InScrittura = false;

    class Scrittura {
    public:
        explicit Scrittura(TTabIntTmp& tabella);
        ~Scrittura();
        Scrittura(const Scrittura&) = delete;
        Scrittura& operator=(const Scrittura&) = delete;

    private:
        TTabIntTmp& tabella_;
        bool prima_;
    };

    db::Field* Numero() const { return fieldByName(QStringLiteral("Numero")); }
    db::Field* Nome() const { return fieldByName(QStringLiteral("Nome")); }
    db::Field* Mostra() const { return fieldByName(QStringLiteral("Mostra")); }
    db::Field* Condizione() const { return fieldByName(QStringLiteral("Condizione")); }

    // One shown row without condition per field name, in the given order,
    // then sorted on Numero. The table must be open.
    void CreaRigheIniziali(const QStringList& nomiCampi);
    // Appends a row with the next number (the tool writes it).
    void AggiungiRiga(const QString& nome, int mostra, const QString& condizione);

    // 1 for an empty table, else the last row's Numero + 1.
    int ProssimoNumero();
    // The letter for a newly joined table: the one after the letter of the
    // last row when that row is a joined table's, else "A".
    QChar ProssimaLettera();

protected:
    void doOpen() override;

private:
    void marcaSolaLettura(bool solaLettura);
};

// The answer layout: one row per answer field (see SalvaAspetto).
// Fields NCampo, NomeCampo (27), Dim, Vis, Pos, Raggruppa.
void CreaCampiTabAspRTmp(db::MemoryData& tabella);
// Rebuilds the layout table from the answer's fields in their stored order
// (the order a reopened answer has again): NCampo that field number, Pos its
// current column position, the width, visibility and column code.
void SalvaAspetto(db::MemoryData& tabAspRTmp, const db::DataSet& risposta, const CodiciColonna& codici);

// The record view: fields NomeCampo (27) and Dato (100).
void CreaCampiTabRecTmp(db::MemoryData& tabella);

} // namespace query
