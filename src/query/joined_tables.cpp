/*
 * Reads and edits the join rows of a query definition. Each linked table has a header row named
 * "table = L" that holds its path as the condition, with a letter from A to Z. The header is
 * followed by link rows and shown-field rows named "L.field". Every lookup walks the rows
 * LeggiDefinizione returns. RiportaTabella checks every new row's length before it writes
 * anything, and writes under the tool's write mark. EliminaRigheTabella removes one table's rows
 * and renumbers the rows that remain.
 */
#include "query/joined_tables.h"

#include "db/error.h"
#include "db/memory_data.h"
#include "db/table_schema.h"
#include "query/query_tables.h"
#include "query/sql_generator.h"

#include <QScopeGuard>

namespace query {

const QString kTabellaPrincipale = QStringLiteral("Tabella gia presente nella Query come tabella principale!");
const QString kTabellaGiaPresente = QStringLiteral("Tabella gia presente nella Query!");
// %1 is the table name and %2 the longest table name allowed, which is the name field's size less
// the header's tail.
const QString kNomeTabellaTroppoLungo = QStringLiteral(
    "Il nome della tabella %1 è troppo lungo: la Query può collegare tabelle con un nome di al massimo "
    "%2 caratteri. La tabella non è stata collegata.");
const QString kNomeTroppoLungo = QStringLiteral(
    "Il nome %1 è troppo lungo: una riga della Query può contenere al massimo %2 caratteri. "
    "La tabella non è stata collegata.");
const QString kTroppeTabelle = QStringLiteral(
    "Alla Query sono già collegate tutte le tabelle possibili (lettere da A a Z): "
    "la tabella non è stata collegata.");

namespace {

// " = " and the letter behind a table name in its header.
constexpr int kCodaTestata = 4;

// Names are compared by db::storedName, so two spellings that store alike count as the same table.
bool stessaTabella(const QString& a, const QString& b)
{
    return db::storedName(a) == db::storedName(b);
}

// "L." in front of a field of the table with letter L.
QString prefisso(QChar lettera)
{
    return QString(lettera) + QLatin1Char('.');
}

// A maximum of zero or less turns the check off; a name that is too long throws db::Error with %1
// and %2 filled in.
void controllaLunghezza(const QString& nome, int massimo, const QString& messaggio = kNomeTroppoLungo)
{
    if (massimo > 0 && nome.size() > massimo)
        throw db::Error(messaggio.arg(nome).arg(massimo));
}

} // namespace

// An empty name or the bare "*.db" pattern means no table was picked.
bool NessunaTabella(const QString& nome)
{
    return nome.isEmpty() || nome == QLatin1String("*.db");
}

// A path that starts with a drive letter, such as "d:\dati", is kept as it is; any other path gets
// prefisso in front.
QString PercorsoTabella(const QString& percorso, const QString& prefisso)
{
    if (percorso.size() >= 2 && percorso.at(1) == QLatin1Char(':'))
        return percorso;
    return prefisso + percorso;
}

// The checks run in this order: no table, the main table, a header for the same table on the same
// path, then the length. The same table on another path passes.
EsitoNomeTabella ControllaNomeTabella(TTabIntTmp& definizione, const QString& nome, const QString& percorso,
                                      const QString& tabellaPrincipale)
{
    if (NessunaTabella(nome))
        return EsitoNomeTabella::NessunaTabella;
    if (!tabellaPrincipale.isEmpty() && stessaTabella(nome, tabellaPrincipale))
        return EsitoNomeTabella::TabellaPrincipale;
    for (const RigaDefinizione& riga : LeggiDefinizione(definizione)) {
        if (riga.mostra == TestataLeft && riga.nome.size() > kCodaTestata
            && stessaTabella(TabellaDiTestata(riga.nome), nome) && riga.condizione == percorso)
            return EsitoNomeTabella::GiaPresente;
    }
    if (nome.size() > LunghezzaMassimaTabella(definizione))
        return EsitoNomeTabella::NomeTroppoLungo;
    return EsitoNomeTabella::Valida;
}

// For example, a 30-character name field leaves 26 characters for the table, since the header adds
// " = " and the letter.
int LunghezzaMassimaTabella(TTabIntTmp& definizione)
{
    return definizione.Nome()->size() - kCodaTestata;
}

QString NomeTestata(const QString& tabella, QChar lettera)
{
    return tabella + QStringLiteral(" = ") + lettera;
}

QString TabellaDiTestata(const QString& nomeTestata)
{
    // A name shorter than the tail gives an empty table name.
    return nomeTestata.left(std::max<qsizetype>(0, nomeTestata.size() - kCodaTestata));
}

QChar LetteraDiTestata(const QString& nomeTestata)
{
    // The letter is the header's last character; an empty name gives a null QChar.
    return nomeTestata.isEmpty() ? QChar() : nomeTestata.back();
}

QStringList CampiDellaQuery(TTabIntTmp& definizione)
{
    QStringList campi;
    for (const RigaDefinizione& riga : LeggiDefinizione(definizione)) {
        if (riga.mostra == CampoNascosto || riga.mostra == CampoMostrato)
            campi << riga.nome;
    }
    return campi;
}

QStringList TabelleCollegate(TTabIntTmp& definizione)
{
    QStringList tabelle;
    for (const RigaDefinizione& riga : LeggiDefinizione(definizione)) {
        if (riga.mostra == TestataLeft)
            tabelle << riga.nome;
    }
    return tabelle;
}

QChar LetteraNuovaTabella(TTabIntTmp& definizione)
{
    QChar lettera = definizione.ProssimaLettera();
    // Rows rearranged after a table was added could leave the rule on a
    // letter in use; the same alias twice would break every run.
    QString usate;
    for (const RigaDefinizione& riga : LeggiDefinizione(definizione)) {
        // UNION headers hold no letter, so they are left out of the used letters.
        if (TestataJoin(riga.mostra) && riga.condizione != QLatin1String("UNION"))
            usate += LetteraDiTestata(riga.nome);
    }
    // For example, if the next letter is C and both C and D are used, the loop stops at E. Running
    // past Z, or starting outside A to Z, throws kTroppeTabelle.
    while (usate.contains(lettera) && lettera <= QLatin1Char('Z'))
        lettera = QChar(lettera.unicode() + 1);
    if (lettera < QLatin1Char('A') || lettera > QLatin1Char('Z'))
        throw db::Error(kTroppeTabelle);
    return lettera;
}

QChar RiportaTabella(TTabIntTmp& definizione, const TabellaDaCollegare& tabella)
{
    const QChar lettera = LetteraNuovaTabella(definizione);
    const QString campo = prefisso(lettera);

    struct Nuova {
        QString nome;
        int mostra;
        QString condizione;
    };
    std::vector<Nuova> nuove;
    // Rows go in as the header first, then one Collegamento row per pair (table field with the
    // prefix, query field as condition), then the shown fields.
    nuove.push_back({NomeTestata(tabella.nome, lettera), tabella.modo == ModoJoin::Left ? TestataLeft : TestataRight,
                     tabella.percorso});
    for (const CoppiaCampi& coppia : tabella.collegamenti)
        nuove.push_back({campo + coppia.campoTabella, Collegamento, coppia.campoQuery});
    for (const QString& nome : tabella.campiDaMostrare)
        nuove.push_back({campo + nome, CampoMostrato, QString()});

    // A row cut to the field's size would name another table or field, so
    // everything is checked before the first row goes in.
    const int massimoNome = definizione.Nome()->size();
    const int massimoCondizione = definizione.Condizione()->size();
    controllaLunghezza(tabella.nome, LunghezzaMassimaTabella(definizione), kNomeTabellaTroppoLungo);
    for (const Nuova& riga : nuove) {
        controllaLunghezza(riga.nome, massimoNome);
        controllaLunghezza(riga.condizione, massimoCondizione);
    }

    TTabIntTmp::Scrittura scrittura(definizione);
    for (const Nuova& riga : nuove)
        definizione.AggiungiRiga(riga.nome, riga.mostra, riga.condizione);
    return lettera;
}

bool CollegataTramite(TTabIntTmp& definizione, const QString& nomeTestata)
{
    const QString campo = prefisso(LetteraDiTestata(nomeTestata));
    // Only links count: a condition typed on a field is the user's text,
    // and may begin with anything.
    for (const RigaDefinizione& riga : LeggiDefinizione(definizione)) {
        // A link row of another table whose condition starts with "L." joins through this table.
        // The table's own link rows are skipped, because their names start with "L.".
        if (riga.mostra == Collegamento && !riga.nome.startsWith(campo) && riga.condizione.startsWith(campo))
            return true;
    }
    return false;
}

int EliminaRigheTabella(TTabIntTmp& definizione, const QString& nomeTestata)
{
    const QString campo = prefisso(LetteraDiTestata(nomeTestata));
    // fetchAll makes recordCount the full row count before the rows are walked by position.
    definizione.fetchAll();
    const int nome = definizione.Nome()->fieldNo();
    const int mostra = definizione.Mostra()->fieldNo();
    const int numero = definizione.Numero()->fieldNo();

    TTabIntTmp::Scrittura scrittura(definizione);
    // Controls stay off during the walk; the guard turns them back on even when a step throws.
    definizione.disableControls();
    const auto riabilita = qScopeGuard([&definizione] { definizione.enableControls(); });
    int eliminate = 0;
    int riga = 0;
    // The index does not move after a delete, because the next row slides into its place. For
    // example, with rows 1 to 4 where rows 2 and 3 are B's, row 4 ends up at index 1 and is
    // renumbered 2.
    while (riga < definizione.recordCount()) {
        const QString nomeRiga = definizione.valueAt(riga, nome).toString();
        const bool testata = TestataJoin(definizione.valueAt(riga, mostra).toInt());
        // A header must match the whole name, and any other row matches on the "L." prefix, so
        // other tables' headers stay.
        const bool elimina = testata ? nomeRiga == nomeTestata : nomeRiga.startsWith(campo);
        // setRecNo counts from 1, so it puts the cursor on row riga before the delete or edit.
        definizione.setRecNo(riga + 1);
        if (elimina) {
            definizione.deleteRecord();
            ++eliminate;
            continue;
        }
        // The generator picks rows by these numbers: no gap may stay.
        if (definizione.valueAt(riga, numero).toInt() != riga + 1) {
            definizione.edit();
            definizione.Numero()->setAsInteger(riga + 1);
            definizione.post();
        }
        ++riga;
    }
    definizione.first();
    return eliminate;
}

// When the same pair, compared exactly, is already listed, nothing is added and the result is
// false.
bool AggiungiCoppia(db::MemoryData& collegamenti, const CoppiaCampi& coppia)
{
    const int query = collegamenti.fieldByName(QStringLiteral("NomeCampo1"))->fieldNo();
    const int tabella = collegamenti.fieldByName(QStringLiteral("NomeCampo2"))->fieldNo();
    collegamenti.fetchAll();
    for (int riga = 0; riga < collegamenti.recordCount(); ++riga) {
        if (collegamenti.valueAt(riga, query).toString() == coppia.campoQuery
            && collegamenti.valueAt(riga, tabella).toString() == coppia.campoTabella)
            return false;
    }
    collegamenti.append();
    collegamenti.fieldByName(QStringLiteral("NomeCampo1"))->setAsString(coppia.campoQuery);
    collegamenti.fieldByName(QStringLiteral("NomeCampo2"))->setAsString(coppia.campoTabella);
    collegamenti.post();
    return true;
}

} // namespace query
