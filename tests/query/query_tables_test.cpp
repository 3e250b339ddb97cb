// The query definition table, the answer layout and the column codes.
#include "dataset_text.h"
#include "db/edit_aborted.h"
#include "db/error.h"
#include "os/format_settings.h"
#include "query/column_codes.h"
#include "query/grouped_format.h"
#include "query/query_tables.h"
#include "ui/dataset_model.h"
#include "ui/testing.h"

#include <gtest/gtest.h>

namespace {

// A definition table opened and seeded with three field rows, ID, CONTO and DATA, in that order.
class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabella.open();
        tabella.CreaRigheIniziali({QStringLiteral("ID"), QStringLiteral("CONTO"), QStringLiteral("DATA")});
    }

    // Reads a cell by 0-based row and by the field's number, which is looked up from the field
    // name.
    QVariant valore(int riga, const char* campo) const
    {
        return tabella.valueAt(riga, tabella.fieldByName(QLatin1String(campo))->fieldNo());
    }

    ui::testing::Script script; // any message box fails the test
    query::TTabIntTmp tabella;
};

} // namespace

TEST_F(DefinitionTest, FreshDefinitionShowsEveryFieldWithoutConditions)
{
    ASSERT_EQ(tabella.recordCount(), 3);
    for (int riga = 0; riga < 3; ++riga) {
        EXPECT_EQ(valore(riga, "Numero").toInt(), riga + 1);
        EXPECT_EQ(valore(riga, "Mostra").toInt(), query::CampoMostrato);
        EXPECT_TRUE(valore(riga, "Condizione").toString().isEmpty());
    }
    EXPECT_EQ(valore(2, "Nome").toString(), QStringLiteral("DATA"));
    EXPECT_FALSE(tabella.Numero()->visible());
    EXPECT_EQ(tabella.Mostra()->displayLabel(), QStringLiteral("M"));
    EXPECT_EQ(tabella.Condizione()->displayWidth(), 32);
    // The next number is the row count plus one, 3 + 1; no header row has taken a letter yet, so
    // the next letter is A.
    EXPECT_EQ(tabella.ProssimoNumero(), 4);
    EXPECT_EQ(tabella.ProssimaLettera(), QLatin1Char('A'));
}

TEST_F(DefinitionTest, NumbersAndLettersFollowTheLastRow)
{
    query::TTabIntTmp vuota;
    vuota.open();
    EXPECT_EQ(vuota.ProssimoNumero(), 1);

    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        // The header 'VRUNCONTI = A' takes letter A, so after it the next letter is B; these two
        // rows become rows 4 and 5.
        tabella.AggiungiRiga(QStringLiteral("VRUNCONTI = A"), query::TestataLeft, QString());
        tabella.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
    }
    EXPECT_EQ(valore(4, "Numero").toInt(), 5);
    EXPECT_EQ(tabella.ProssimaLettera(), QLatin1Char('B'));
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        // An end-of-part row at the end makes letters start again from A.
        tabella.AggiungiRiga(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QString());
    }
    EXPECT_EQ(tabella.ProssimaLettera(), QLatin1Char('A'));
}

// The user types into the condition grid: field rows take a condition,
// structure rows and new rows are refused without a word.
TEST_F(DefinitionTest, GridEditsOnlyConditionsOfFieldRows)
{
    {
        query::TTabIntTmp::Scrittura scrittura(tabella);
        // One row of each kind after the three shown fields: a left header, a right header, a
        // link, an end of part, a hidden field and a first-part field.
        tabella.AggiungiRiga(QStringLiteral("VRUNCONTI = A"), query::TestataLeft, QString());
        tabella.AggiungiRiga(QStringLiteral("VRUNCONTI = B"), query::TestataRight, QString());
        tabella.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        tabella.AggiungiRiga(QStringLiteral("QUERY BLOCCATA"), query::FineParte, QString());
        tabella.AggiungiRiga(QStringLiteral("A.DESCRIZIONE"), query::CampoNascosto, QString());
        tabella.AggiungiRiga(QStringLiteral("B.DATA"), query::CampoPrimaParte, QString());
    }
    ui::DataSetModel modello;
    modello.setDataSet(&tabella);
    modello.setReadOnly(false);
    const int condizione = tabella.Condizione()->index();
    // Taken before the loop, so the refused append can later be shown to have added no row.
    const int righe = modello.rowCount();
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        const int mostra = valore(riga, "Mostra").toInt();
        const QString prima = valore(riga, "Condizione").toString();
        SCOPED_TRACE(valore(riga, "Nome").toString().toStdString());
        const bool scritta = modello.setData(modello.index(riga, condizione), QStringLiteral("(X)"), Qt::EditRole);
        // Posts whatever edit the model opened before the value is read back.
        tabella.post();
        // The model accepts the write exactly when Mostra marks a field row; elsewhere it returns
        // false and the old text stays.
        EXPECT_EQ(scritta, query::RigaCampo(mostra));
        EXPECT_EQ(valore(riga, "Condizione").toString(), scritta ? QStringLiteral("(X)") : prima);
        for (const char* campo : {"Numero", "Nome", "Mostra"}) {
            const int colonna = tabella.fieldByName(QLatin1String(campo))->index();
            // Numero, Nome and Mostra are read-only on every row, field rows included.
            EXPECT_FALSE(modello.flags(modello.index(riga, colonna)) & Qt::ItemIsEditable) << campo;
        }
    }
    EXPECT_THROW(tabella.append(), db::EditAborted);
    EXPECT_EQ(tabella.recordCount(), righe);
    tabella.first();
    ASSERT_TRUE(tabella.edit());
    // Even in edit state the name cannot be set; cancel then drops the edit.
    EXPECT_THROW(tabella.Nome()->setAsString(QStringLiteral("ALTRO")), db::Error);
    tabella.cancel();
}

TEST(ColumnCodes, DigitsReadAsTheyAreWritten)
{
    struct Caso {
        int codice;
        bool discendente;
        int posizione;
        bool totale;
        int raggruppamento;
    };
    // Read off these cases: the units digit is the grouping, the tens digit the total flag, the
    // hundreds and thousands the sort position, and the ten-thousands the descending flag; 10312
    // splits as 1, 03, 1, 2 and 1201 as 0, 12, 0, 1.
    const Caso casi[] = {{0, false, 0, false, 0}, {12, false, 0, true, 2}, {10312, true, 3, true, 2},
                         {1201, false, 12, false, 1}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.codice);
        EXPECT_EQ(query::CodiciColonna::Discendente(caso.codice), caso.discendente);
        EXPECT_EQ(query::CodiciColonna::PosizioneOrdinamento(caso.codice), caso.posizione);
        EXPECT_EQ(query::CodiciColonna::FlagTotale(caso.codice), caso.totale);
        EXPECT_EQ(query::CodiciColonna::RaggruppamentoCodice(caso.codice), caso.raggruppamento);
    }

    query::CodiciColonna codici;
    codici.SettaCodice(3, 10312);
    codici.SettaRaggruppamento(3, 1);
    // Setting the grouping replaces only the units digit, so 10312 becomes 10311.
    EXPECT_EQ(codici.Codice(3), 10311);
    codici.SettaRaggruppamento(4, 2);
    EXPECT_EQ(codici.Codice(4), 2);
    EXPECT_TRUE(codici.Totale(3));
    EXPECT_EQ(codici.Raggruppamento(4), 2);
    // At index Dimensione the setter has no effect and the code reads 0.
    codici.SettaRaggruppamento(query::CodiciColonna::Dimensione, 1);
    EXPECT_EQ(codici.Codice(query::CodiciColonna::Dimensione), 0);
}

TEST(GroupedFormat, ZeroIsEmptyOnlyWhenGrouped)
{
    os::setModuleFormats();
    // With the module formats set above, grouping 1 gives two decimals and dot thousands, grouping
    // 2 rounds to a whole number (1234.5 to 1.235), and grouping 0 prints plainly; zero is blank
    // only when grouped.
    const std::tuple<double, int, const char*> casi[] = {
        {0.0, 1, ""}, {0.0, 2, ""}, {0.0, 0, "0"}, {1234567.891, 1, "1.234.567,89"},
        {1234.5, 2, "1.235"}, {-1234.5, 1, "-1.234,50"}, {2.5, 0, "2,5"},
    };
    for (const auto& [valore, raggruppamento, testo] : casi)
        EXPECT_EQ(query::TestoRaggruppato(valore, raggruppamento), QString::fromUtf8(testo)) << valore;
}

TEST(AnswerLayout, SavedFromTheAnswerFieldsAndCodes)
{
    db::MemoryData risposta;
    risposta.fieldDefs() = {{QStringLiteral("CONTO"), db::FieldType::String, 20},
                            {QStringLiteral("DATA"), db::FieldType::Date, 0},
                            {QStringLiteral("IMPORTO"), db::FieldType::Float, 0}};
    risposta.open();
    // Moving IMPORTO to display index 0 pushes CONTO to 1 and DATA to 2, which is what the saved
    // rows record.
    risposta.fieldByName(QStringLiteral("IMPORTO"))->setIndex(0);
    risposta.fieldByName(QStringLiteral("DATA"))->setVisible(false);
    risposta.fieldByName(QStringLiteral("CONTO"))->setDisplayWidth(12);
    query::CodiciColonna codici;
    codici.SettaCodice(2, 10312);

    db::MemoryData aspetto;
    query::CreaCampiTabAspRTmp(aspetto);
    aspetto.open();
    for (int volta = 0; volta < 2; ++volta) // saving again replaces the rows
        query::SalvaAspetto(aspetto, risposta, codici);

    // Saved rows come in field-number order as number, name, width, visible flag, display index
    // and column code; DATA and IMPORTO keep their default width, which is read back from the
    // field.
    EXPECT_EQ(righeTesto(aspetto), QStringList({"0|CONTO|12|1|1|0", QStringLiteral("1|DATA|%1|0|2|0").arg(risposta.fieldByName(QStringLiteral("DATA"))->displayWidth()),
                                  QStringLiteral("2|IMPORTO|%1|1|0|10312").arg(risposta.fieldByName(QStringLiteral("IMPORTO"))->displayWidth())}));

    db::MemoryData record;
    query::CreaCampiTabRecTmp(record);
    record.open();
    // The record table holds a field name and its value, with the value field 100 characters wide.
    EXPECT_EQ(record.fieldNames(), QStringList({"NomeCampo", "Dato"}));
    EXPECT_EQ(record.fieldByName(QStringLiteral("Dato"))->size(), 100);
}
