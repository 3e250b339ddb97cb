#pragma once
// The rows a joined table occupies in the query definition, without any
// widget: checking a table chosen for joining, appending its header, link
// and field rows, telling whether a later table is linked through it, and
// removing it again. The dialogs of "&Aggiungi tabella" and
// "E&limina tabella " are thin shells over these.
//
// A joined table is a block of consecutive rows at the end of the
// definition at the time it was added: its header ("NOME = L", kind 9 for a
// left join or 3 for a right join, Condizione the table's path prefix), one
// link row per link ("L.FIELD", kind 8, Condizione the query field it
// meets) and one shown row per field brought into the answer ("L.FIELD",
// kind 1).
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace db { class MemoryData; }

namespace query {

class TTabIntTmp;

enum class ModoJoin { Left, Right };

// One link: a field already in the query (bare for the main table, "L.F"
// for a joined one) and the field of the table being added it must equal.
struct CoppiaCampi {
    QString campoQuery;
    QString campoTabella;
    friend bool operator==(const CoppiaCampi&, const CoppiaCampi&) = default;
};

// Everything "&Riporta" writes for one table.
struct TabellaDaCollegare {
    QString nome;
    QString percorso; // the table-path box as typed: the header's Condizione
    ModoJoin modo = ModoJoin::Left;
    std::vector<CoppiaCampi> collegamenti;
    QStringList campiDaMostrare;
};

// What the table-name check decides (EditNomeTabellaChange).
enum class EsitoNomeTabella {
    Valida,
    NessunaTabella,    // empty or the "*.db" placeholder: nothing to check yet
    TabellaPrincipale, // the query's own main table
    GiaPresente,       // already joined (kind 9) with the same path
    NomeTroppoLungo,   // its header would not fit a definition row
};

// The refusals' texts.
extern const QString kTabellaPrincipale;
extern const QString kTabellaGiaPresente;
extern const QString kNomeTabellaTroppoLungo; // %1 the name, %2 the longest a header leaves
extern const QString kNomeTroppoLungo;        // %1 the row's name, %2 the longest a row holds
extern const QString kTroppeTabelle;

// Empty or "*.db": no table has been chosen.
bool NessunaTabella(const QString& nome);

// The path compared and written for a table: as typed when it carries a
// drive (":" second), else behind the prefix the query tool hands in.
QString PercorsoTabella(const QString& percorso, const QString& prefisso);

// Names of tables are compared as the database stores them, so "vrunconti"
// and "VRUNCONTI" are one table.
EsitoNomeTabella ControllaNomeTabella(TTabIntTmp& definizione, const QString& nome, const QString& percorso,
                                      const QString& tabellaPrincipale);

// The longest table name whose header fits a definition row.
int LunghezzaMassimaTabella(TTabIntTmp& definizione);

// A header's Nome: "CLIENTI" and 'B' give "CLIENTI = B"; and back.
QString NomeTestata(const QString& tabella, QChar lettera);
QString TabellaDiTestata(const QString& nomeTestata);
QChar LetteraDiTestata(const QString& nomeTestata);

// Names of the field rows a link can meet (kinds 0 and 1), in table order,
// read without moving the cursor.
QStringList CampiDellaQuery(TTabIntTmp& definizione);
// Names of the left-join headers (kind 9), in table order, read without
// moving the cursor: the tables the removal dialog offers.
QStringList TabelleCollegate(TTabIntTmp& definizione);

// The letter the next joined table gets: the one after the last row's
// letter when that row belongs to a joined table, else "A"; a letter some
// header already carries is passed over, so that two tables never share an
// alias. Throws db::Error with kTroppeTabelle past "Z".
QChar LetteraNuovaTabella(TTabIntTmp& definizione);

// Appends the header, the links and the shown fields of tabella at the end
// of the definition, numbered on from its last row, and returns the letter
// given. The definition must be open with no pending edit. Every row is
// checked first: a name that would not fit a row (kNomeTabellaTroppoLungo,
// kNomeTroppoLungo) throws db::Error and nothing is written.
QChar RiportaTabella(TTabIntTmp& definizione, const TabellaDaCollegare& tabella);

// True when a link row of another table meets a field of the table whose
// header Nome is nomeTestata: that table cannot go before the other one.
bool CollegataTramite(TTabIntTmp& definizione, const QString& nomeTestata);

// Deletes, in one pass, the header rows (kind 9 or 3) named nomeTestata and
// every other row of the table's letter, and numbers the rows left 1..n
// again so that Numero stays the row's position. The cursor goes to the
// first row. Returns the number of rows deleted.
int EliminaRigheTabella(TTabIntTmp& definizione, const QString& nomeTestata);

// The dialog's link list (NomeCampo1, NomeCampo2): appends the pair unless
// the same pair is there already. True when it was appended.
bool AggiungiCoppia(db::MemoryData& collegamenti, const CoppiaCampi& coppia);

} // namespace query
