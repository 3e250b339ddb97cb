// The condition texts the condition grid's keys write (F4, F6, F7, F9, F10),
// and what the archive answers to the ones built from typed values.
#include "query/condition_builders.h"
#include "query_fixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using db::FieldType;
using query::ValoriRange;

// One row of the range table: the field name and type handed to condizioneRange, the four typed
// bounds, and the expected answer. The ValoriRange initializers run start date, end date, lower
// value, upper value; for example {"1/2/24", {}, {}, {}} on a Date field gives a lower date bound,
// and {{}, "01/02/2024", {}, {}} on a Time field gives an upper one.
struct CasoRange {
    const char* descrizione;
    const char* nome;
    FieldType tipo;
    ValoriRange valori;
    // Three outcomes are told apart. std::nullopt means no text is returned, both when nothing was
    // typed and when a bound is refused. An empty QString means the condition is cleared. Any
    // other text is the exact condition expected.
    std::optional<QString> atteso;
};

TEST(CondizioneRange, WritesWhatTheRangeAndTheFieldTypeGive)
{
    // Read from the expected texts, a number field takes points as thousand groups and a comma as
    // the decimal mark. "2.500,50" becomes 2500.50, while "1.500.00" is refused because its last
    // group after a point has two digits. Values typed win over dates, and a Time field is read
    // through its values and quoted as they are, with no UPPER.
    const CasoRange casi[] = {
        {"only the upper bound of a text, compared in capitals", "DESCRIZIONE", FieldType::String,
         {{}, {}, {}, "Rossi"}, QStringLiteral("(UPPER(DESCRIZIONE)<=UPPER('Rossi'))")},
        {"only the upper bound of an integer", "ID", FieldType::Integer, {{}, {}, {}, "10"},
         QStringLiteral("(ID<=10)")},
        {"only the lower bound of a 16-bit integer", "MOSTRA", FieldType::Smallint, {{}, {}, "3", {}},
         QStringLiteral("(MOSTRA>=3)")},
        {"both bounds of a float", "ENTRATA", FieldType::Float, {{}, {}, "9", "10"},
         QStringLiteral("(ENTRATA>=9)AND(ENTRATA<=10)")},
        {"the decimal comma becomes a point", "ENTRATA", FieldType::Float, {{}, {}, "1,5", "10,25"},
         QStringLiteral("(ENTRATA>=1.5)AND(ENTRATA<=10.25)")},
        {"a 64-bit integer is a number too", "TOTALE", FieldType::Largeint, {{}, {}, "5", "9"},
         QStringLiteral("(TOTALE>=5)AND(TOTALE<=9)")},
        {"grouped thousands", "ENTRATA", FieldType::Float, {{}, {}, "1.000", "2.500,50"},
         QStringLiteral("(ENTRATA>=1000)AND(ENTRATA<=2500.50)")},
        {"SQL typed for a number writes nothing", "ID", FieldType::Integer, {{}, {}, "1", "1) OR (1=1"},
         std::nullopt},
        {"a point as decimal separator is no number", "ENTRATA", FieldType::Float, {{}, {}, "1.500.00", {}},
         std::nullopt},
        {"a short date written whole", "DATA", FieldType::Date, {"1/2/24", {}, {}, {}},
         QStringLiteral("(DATA>='01/02/2024')")},
        {"a time field asked for values", "ORA", FieldType::Time, {{}, {}, "08:00", {}},
         QStringLiteral("(ORA>='08:00')")},
        {"a quote in a text bound", "NOME", FieldType::String, {{}, {}, "O'Neil", "Z"},
         QStringLiteral("(UPPER(NOME)>=UPPER('O''Neil'))AND(UPPER(NOME)<=UPPER('Z'))")},
        {"both dates of a date field", "DATA", FieldType::Date, {"01/02/2024", "29/02/2024", {}, {}},
         QStringLiteral("(DATA>='01/02/2024')AND(DATA<='29/02/2024')")},
        {"only the start date of a date-time field", "DATA", FieldType::DateTime, {"01/02/2024", {}, {}, {}},
         QStringLiteral("(DATA>='01/02/2024')")},
        {"only the end date of a time field", "ORA", FieldType::Time, {{}, "01/02/2024", {}, {}},
         QStringLiteral("(ORA<='01/02/2024')")},
        {"both dates on a text field clear the condition", "DESCRIZIONE", FieldType::String,
         {"01/02/2024", "29/02/2024", {}, {}}, QString()},
        {"a date on an integer field clears the condition", "ID", FieldType::Integer, {"01/02/2024", {}, {}, {}},
         QString()},
        {"values win over dates", "ID", FieldType::Integer, {"01/02/2024", {}, "1", "2"},
         QStringLiteral("(ID>=1)AND(ID<=2)")},
        {"nothing typed leaves the condition alone", "ID", FieldType::Integer, {}, std::nullopt},
    };
    // Every case runs even when an earlier one fails an EXPECT; only the ASSERT below stops the
    // test.
    for (const CasoRange& caso : casi) {
        // Names the failing case by its description, since the table rows carry no other label.
        SCOPED_TRACE(caso.descrizione);
        const std::optional<QString> condizione
            = query::condizioneRange(QLatin1String(caso.nome), caso.tipo, caso.valori);
        // ASSERT rather than EXPECT, because the next lines dereference condizione, which must not
        // happen when it holds no value.
        ASSERT_EQ(condizione.has_value(), caso.atteso.has_value());
        if (caso.atteso) {
            // When an empty QString is expected, this checks that the returned text is empty as
            // well.
            EXPECT_EQ(*condizione, *caso.atteso);
        }
    }
}

TEST(CondizioneValore, NumbersParsedDatesReadTextsInCapitalsEverythingElseQuoted)
{
    const struct {
        FieldType tipo;
        const char* valore;
        // The value texts are UTF-8 and are read with QString::fromUtf8 below.
        const char* atteso; // nullptr: no value of the field's type
    } casi[] = {
        {FieldType::Smallint, "3", "(N=3)"},
        {FieldType::Integer, "42", "(N=42)"},
        {FieldType::Float, "100,5", "(N=100.5)"},
        {FieldType::Float, "1.000", "(N=1000)"},
        {FieldType::Float, "1.500,00", "(N=1500.00)"},
        {FieldType::Float, "-0,75", "(N=-0.75)"},
        {FieldType::Float, "100.5", nullptr},
        {FieldType::Integer, "1) OR (1=1", nullptr},
        {FieldType::Integer, "", nullptr},
        {FieldType::Largeint, "7", "(N=7)"},
        {FieldType::String, "1) OR (1=1", "(UPPER(N)=UPPER('1) OR (1=1'))"},
        {FieldType::String, "Cassa", "(UPPER(N)=UPPER('Cassa'))"},
        {FieldType::String, "O'Neil", "(UPPER(N)=UPPER('O''Neil'))"},
        {FieldType::Date, "01/02/2024", "(N='01/02/2024')"},
        {FieldType::Date, "1/2/2024", "(N='01/02/2024')"},
        {FieldType::Date, "31/02/2024", nullptr},
        {FieldType::Date, "01/02/2024') OR ('1'='1", nullptr},
        {FieldType::DateTime, "01/02/2024", "(N='01/02/2024')"},
        {FieldType::Memo, "a''b", "(UPPER(N)=UPPER('a''''b'))"},
        {FieldType::Unknown, "x", "(N='x')"},
    };
    // Each value is sent for a field named N, so only the type and the typed text vary. "100.5" on
    // a Float is refused because a point marks thousands. The SQL-like text on a String is kept
    // whole inside the quotes. A Memo doubles each quote again: a''b becomes 'a''''b'.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.valore);
        const std::optional<QString> condizione
            = query::condizioneValore(QStringLiteral("N"), caso.tipo, QString::fromUtf8(caso.valore));
        // A null atteso stands for "no condition", matched against has_value() before any
        // dereference.
        ASSERT_EQ(condizione.has_value(), caso.atteso != nullptr);
        if (caso.atteso) {
            EXPECT_EQ(*condizione, QLatin1String(caso.atteso));
        }
    }
}

// Only Date and DateTime open the date dialog and the "Data" range mode. Time falls with the
// numbers and texts under "Valore", as does Unknown.
TEST(TipoCampo, DialogAndRangeModeFollowTheFieldType)
{
    const struct {
        FieldType tipo;
        bool data;
        const char* modo;
    } casi[] = {
        {FieldType::Date, true, "Data"},     {FieldType::DateTime, true, "Data"},
        {FieldType::Time, false, "Valore"},  {FieldType::Integer, false, "Valore"},
        {FieldType::String, false, "Valore"}, {FieldType::Unknown, false, "Valore"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo);
        EXPECT_EQ(query::tipoData(caso.tipo), caso.data);
        EXPECT_EQ(query::modoRange(caso.tipo), QLatin1String(caso.modo));
    }
}

TEST(CondizioneFormula, AnswerNameOnlyWhenGiven)
{
    // With an answer name the formula is wrapped as CALC (...) AS name. With an empty name the AS
    // part is left out.
    EXPECT_EQ(query::condizioneFormula(QStringLiteral("A+B"), QStringLiteral("TOT")),
              QStringLiteral("(CALC (A+B) AS TOT)"));
    EXPECT_EQ(query::condizioneFormula(QStringLiteral("A+B"), QString()), QStringLiteral("(CALC (A+B))"));
}

// parentesi decides on the first character alone, not on bracket balance. A condition that is
// empty or not starting with "(" gets "(" put in front and the cell opened for editing. One
// already starting with "(" gets ")" appended with no edit.
TEST(Parentesi, LooksOnlyAtTheFirstCharacter)
{
    // F4 three times on an empty condition.
    QString condizione;
    const struct {
        const char* dopo;
        bool editaCella;
    } passi[] = {{"(", true}, {"()", false}, {"())", false}};
    // Traced: "" gives "(" with editing, "(" gives "()", and "()" gives "())". The third bracket
    // shows that no balance is checked.
    for (const auto& passo : passi) {
        const query::EsitoParentesi esito = query::parentesi(condizione);
        EXPECT_EQ(esito.condizione, QLatin1String(passo.dopo));
        EXPECT_EQ(esito.editaCella, passo.editaCella) << passo.dopo;
        // Feeds each result back in, as pressing F4 again on the same cell would.
        condizione = esito.condizione;
    }

    const query::EsitoParentesi davanti = query::parentesi(QStringLiteral("ID>3"));
    EXPECT_EQ(davanti.condizione, QStringLiteral("(ID>3"));
    EXPECT_TRUE(davanti.editaCella);
}

// Only carriage returns and line feeds go; the spaces inside the quoted text stay.
TEST(TogliACapo, RemovesEveryLineBreakCharacter)
{
    EXPECT_EQ(query::togliACapo(QStringLiteral("(ID>3)\r\nAND\n(ID<9)\r")), QStringLiteral("(ID>3)AND(ID<9)"));
    EXPECT_EQ(query::togliACapo(QStringLiteral("(A = 'x y')")), QStringLiteral("(A = 'x y')"));
}

} // namespace

// The conditions run through the generator on the archive: the typed value
// with a quote is found, and the day-first dates are read right.
TEST_F(QueryTest, BuiltConditionsFindTheirRows)
{
    // Row 6 holds a doubled quote in DESCRIZIONE and an April date, so it matches the text search
    // and falls outside the February range below. The insert writes its date in ISO form,
    // independent of the day-first text the builders produce.
    host.archive().execute(QStringLiteral(
        "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) VALUES (6, 'CASSA', '2024-04-01', 'O''NEIL', 1)"));
    // A new snapshot sees the row just written.
    transaction.commit();
    apriTabellaPrincipale(QStringLiteral("VRUNPNOTA"));
    // Only ID is shown, so colonna reads one field per row and the answers compare as lists of
    // IDs.
    mostraSolo({"ID"});

    // Field types come from the generator's own reading of the archive, so the builders get the
    // types the grid would hand them.
    const auto tipo = [&](const char* nome) { return generatore->DeterminaTipoCampo(QLatin1String(nome)); };
    // Dereferenced directly: for a String field with a plain value the builder always returns
    // text. The quote in O'NEIL is doubled by condizioneValore, not here.
    condizione(QStringLiteral("DESCRIZIONE"),
               *query::condizioneValore(QStringLiteral("DESCRIZIONE"), tipo("DESCRIZIONE"), QStringLiteral("O'NEIL")));
    ASSERT_TRUE(esegui());
    EXPECT_EQ(colonna(risposta, QStringLiteral("ID")), QStringList({"6"}));

    // Clearing the text condition first makes the next run filter on the date alone.
    condizione(QStringLiteral("DESCRIZIONE"), QString());
    // Guards the dereference below: on a field that is not a date, a date range yields no
    // condition or an empty one instead of a date filter.
    ASSERT_EQ(tipo("DATA"), FieldType::Date);
    // Day-first bounds from 1 to 29 February 2024. If they were read month first, the answer would
    // change.
    condizione(QStringLiteral("DATA"),
               *query::condizioneRange(QStringLiteral("DATA"), tipo("DATA"), {"01/02/2024", "29/02/2024", {}, {}}));
    ASSERT_TRUE(esegui());
    QStringList trovati = colonna(risposta, QStringLiteral("ID"));
    // Sorted because the order of the answer rows is not fixed by the query.
    trovati.sort();
    EXPECT_EQ(trovati, QStringList({"2", "3"}));

    condizione(QStringLiteral("DATA"), QString());
    // The range 3 to 10 on an Integer field gives (ID>=3)AND(ID<=10), and the row inserted above
    // is among the matches.
    condizione(QStringLiteral("ID"), *query::condizioneRange(QStringLiteral("ID"), tipo("ID"), {{}, {}, "3", "10"}));
    ASSERT_TRUE(esegui());
    trovati = colonna(risposta, QStringLiteral("ID"));
    trovati.sort();
    EXPECT_EQ(trovati, QStringList({"3", "4", "5", "6"}));
}
