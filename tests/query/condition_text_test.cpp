// The condition texts of the query definition read and rewritten on their
// own: formulas after CALC, dates typed day first, field names given the
// main table's alias, and the Set column named with its table.
#include "query/condition_text.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(ConditionText, FormulaIsWhatTheCalcBracketHolds)
{
    struct Formula {
        const char* condizione;
        bool formula;
        const char* testo;
    };
    const Formula formule[] = {
        {"(CALC (SUM(ENTRATA)) AS T)", true, " (SUM(ENTRATA)) AS T"},
        {"(Calc(Sum(ENTRATA)) as T)", true, "(Sum(ENTRATA)) as T"},
        {"calcio", false, ""},               // a value to look for, not a formula
        {"(strasse Calc (1))", true, " (1)"}, // ß-free control: position as typed
        {"(straße CALC (2))", true, " (2)"},  // ß grows when upper-cased
        // CALC only as a word of its own; the first such word counts.
        {"(RICALC (1))", false, ""},
        {"(CALC_1 (1))", false, ""},
        {"($CALC (1))", false, ""},
        {"(CALCOLO CALC (3))", true, " (3)"},
        {"CALC", true, ""},
        // Without the closing bracket the rest of the text is the formula.
        {"CALC (MAX(USCITA)", true, " (MAX(USCITA)"},
        {"(CALC (A) + (B)) AND X", true, " (A) + (B)"},
        // Quoted texts and comments hold no formula, and their brackets
        // do not count.
        {"(DESCRIZIONE = 'x calc (1), --')", false, ""},
        {"(X = \"CALC\")", false, ""},
        {"-- calc (1)\n(X = 1)", false, ""},
        {"(CALC (IIF(X = ')', 1, 0)) AS T)", true, " (IIF(X = ')', 1, 0)) AS T"},
    };
    for (const Formula& f : formule) {
        QString testo;
        EXPECT_EQ(query::EstraiFormula(QString::fromUtf8(f.condizione), testo), f.formula) << f.condizione;
        EXPECT_EQ(testo, QString::fromUtf8(f.testo)) << f.condizione;
    }
}

TEST(ConditionText, FormulaStopsAt255Characters)
{
    const QString lunga = QStringLiteral("(CALC ") + QString(300, QLatin1Char('1')) + QLatin1Char(')');
    QString testo;
    ASSERT_TRUE(query::EstraiFormula(lunga, testo));
    EXPECT_EQ(testo, QLatin1Char(' ') + QString(254, QLatin1Char('1')));
}

TEST(ConditionText, QuotedDatesAreTurnedMonthFirst)
{
    const std::pair<const char*, const char*> date[] = {
        {"(D>='01/02/2003')", "(D>='02/01/2003')"},
        {"(D>='1/2/03')", "(D>='2/1/03')"},            // a short date at the very end
        {"(D IN ('1/2/3/45'))", "(D IN ('1/2/3/45'))"}, // not a date: kept whole
        {"(X = 'a/b/cd')", "(X = 'a/b/cd')"},
        {"(D between '1/2/24' and '20/02/2024')", "(D between '2/1/24' and '02/20/2024')"},
        {"'31/12/1999'", "'12/31/1999'"},           // the quote is the text's first character
        {"(D = '1/12/2024')", "(D = '12/1/2024')"}, // one-digit day, two-digit month
        {"(D = '12/1/2024')", "(D = '1/12/2024')"},
        {"(D = '1/2/3')", "(D = '1/2/3')"},         // a one-digit year is no date
        {"(D = '01/02/200')", "(D = '01/02/200')"}, // nor a three-digit one
        {"(X = 'al 01/02/2003')", "(X = 'al 01/02/2003')"}, // a date inside a text
        {"(D = 01/02/2003)", "(D = 01/02/2003)"},          // unquoted: a division
        {"(D IN ('01/02/2003','04/05/2006'))", "(D IN ('02/01/2003','05/04/2006'))"},
        // Only a whole quoted text is a date: not one inside a text with
        // doubled quotes, a quoted name or a comment.
        {"(X = 'x''1/2/2003''y')", "(X = 'x''1/2/2003''y')"},
        {"(\"1/2/2003\" = 1)", "(\"1/2/2003\" = 1)"},
        {"(D = '1/2/2003') -- '1/2/2003'", "(D = '2/1/2003') -- '1/2/2003'"},
    };
    for (const auto& [prima, dopo] : date)
        EXPECT_EQ(query::ConvertiDate(QLatin1String(prima)), QLatin1String(dopo)) << prima;
}

TEST(ConditionText, TheFieldIsQualifiedWhereItIsAWholeNameOutsideQuotes)
{
    struct Caso {
        const char* condizione;
        const char* nome;
        const char* risultato;
    };
    const Caso casi[] = {
        {"(CONTO = 'CASSA')", "CONTO", "(XX.CONTO = 'CASSA')"},
        {"(CONTO='A')OR(CONTO='B')", "CONTO", "(XX.CONTO='A')OR(XX.CONTO='B')"},
        {"CONTO", "CONTO", "XX.CONTO"},
        // Inside single or double quotes the name is text.
        {"(CONTO = 'CONTO')", "CONTO", "(XX.CONTO = 'CONTO')"},
        {"(\"CONTO\" = 1)", "CONTO", "(\"CONTO\" = 1)"},
        // A doubled quote ends and reopens the text: what follows is outside.
        {"(NOTA = 'L''CONTO' AND CONTO = 1)", "CONTO", "(NOTA = 'L''CONTO' AND XX.CONTO = 1)"},
        // Only whole names.
        {"(CONTOX = 1 OR XCONTO = 2 OR CONTO_2 = 3 OR CONTO$ = 4 OR ÀCONTO = 5)", "CONTO",
         "(CONTOX = 1 OR XCONTO = 2 OR CONTO_2 = 3 OR CONTO$ = 4 OR ÀCONTO = 5)"},
        {"(CONTO2 = 1 AND CONTO = 2)", "CONTO", "(CONTO2 = 1 AND XX.CONTO = 2)"},
        {"(CONTO = 1)", "", "(CONTO = 1)"},
        // Names are read in any letter case; comments are no names.
        {"(conto = 1)", "CONTO", "(XX.conto = 1)"},
        {"(CONTO = 1) -- CONTO", "CONTO", "(XX.CONTO = 1) -- CONTO"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(query::PrefissaCampo(QString::fromUtf8(c.condizione), QString::fromUtf8(c.nome)),
                  QString::fromUtf8(c.risultato))
            << c.condizione << " / " << c.nome;
}

TEST(ConditionText, SetInBracketsIsTheMainTablesColumn)
{
    const std::pair<const char*, const char*> formule[] = {
        {" (Max(set)) as M", " (Max(XX.\"Set\")) as M"},
        {"(SUM(SET)) + (Set)", "(SUM(XX.\"Set\")) + (XX.\"Set\")"},
        {"((sEt))", "((XX.\"Set\"))"},
        // Only the bracketed word.
        {"(Setting) + ( Set ) + Set", "(Setting) + ( Set ) + Set"},
        {"(Reset)", "(Reset)"},
        {"(X = '(Set)') + (Set)", "(X = '(Set)') + (XX.\"Set\")"},
    };
    for (const auto& [prima, dopo] : formule)
        EXPECT_EQ(query::SostituisciSet(QLatin1String(prima)), QLatin1String(dopo)) << prima;
}

TEST(ConditionText, OnlyANameBeforeAFullStopNamesATable)
{
    const std::pair<const char*, bool> condizioni[] = {
        {"(A.CONTO = 'CASSA')", true},
        {"(UPPER(A.DESCRIZIONE)=UPPER('x'))", true},
        {"(XX.DATA > '01/02/2026')", true},
        {"(\"Clienti\".\"Nome\" = 1)", true},
        {"(X = 'a' || B.Y)", true},
        {"(ENTRATA > 685.5)", false},
        {"(X > .5)", false},
        {"(UPPER(DESCRIZIONE)=UPPER('Sig. Rossi'))", false},
        {"fatt. n. 12", false},
        {"(X = 1) -- A.X", false},
    };
    for (const auto& [condizione, tabella] : condizioni)
        EXPECT_EQ(query::NominaTabella(QString::fromUtf8(condizione)), tabella) << condizione;
}

TEST(ConditionText, WordsAreLookedForOutsideQuotesAndComments)
{
    const std::pair<const char*, bool> condizioni[] = {
        {"EXTRACT(YEAR FROM DATA)", true},
        {"(extract(month from data))", true},
        {"(DESCRIZIONE = 'extract')", false},
        {"(\"EXTRACT\" = 1)", false},
        {"(X = 1) /* extract */", false},
        {"(X = 'it''s extract')", false},
        {"(X = 'open extract", false},
    };
    for (const auto& [condizione, trovata] : condizioni)
        EXPECT_EQ(query::ContieneFuoriApici(QString::fromUtf8(condizione), QStringLiteral("EXTRACT")), trovata)
            << condizione;
}

} // namespace
