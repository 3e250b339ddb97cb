// The answer copied into a new table of the archive: names, types and
// values read back; an existing name refused; a copy failing half way
// leaving no table behind.
#include "export_fixture.h"

#include <QLineEdit>

namespace {

// This chooses the table-export option (the button named Item1), types the table name and
// confirms; every test below exports through this path.
void esportaInTabella(output::TQIBEspForm& f, const QString& nome)
{
    f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item1"))->click();
    f.EditNomeFile->setText(nome);
    f.OKBtn->click();
}

TEST_F(ExportTest, TheAnswerBecomesATable)
{
    // The query must run first so that there is an answer to export.
    ASSERT_TRUE(esegui());
    // The second callable sets up the message the export must show; pending() at 0 afterwards
    // means every expected message was consumed.
    esporta([](output::TQIBEspForm& f) { esportaInTabella(f, QStringLiteral("COPIA")); }, [&] { script.expectMessage(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"),
                         ui::MessageKind::Information); });
    EXPECT_EQ(script.pending(), 0);

    auto archivio = host.archive();
    // All three rows of the answer are copied.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM COPIA")).toInt(), 3);
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT NOME FROM COPIA WHERE COD = 'A'")).toString(),
              QStringLiteral("Caffè città"));
    EXPECT_DOUBLE_EQ(archivio.value(QStringLiteral("SELECT IMPORTO FROM COPIA WHERE COD = 'A'")).toDouble(), 1234.5);
    // A key holding the euro sign still matches in the WHERE clause, so text beyond Latin-1 also
    // survives the copy.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT DATA FROM COPIA WHERE COD = 'C€'")).toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT NOTE FROM COPIA WHERE COD = 'A'")).toString(),
              QStringLiteral("uno;due"));
    // A missing date is copied as NULL, not as a default date.
    EXPECT_TRUE(archivio.value(QStringLiteral("SELECT DATA FROM COPIA WHERE COD = 'BB'")).isNull());
    // This reads the declared length of COPIA.NOME from the engine's system tables, which must be
    // 12.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F"
                                             " ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"
                                             " WHERE R.RDB$RELATION_NAME = 'COPIA' AND R.RDB$FIELD_NAME = 'NOME'"))
                  .toInt(),
              12);
    // The answer stays open and usable.
    EXPECT_TRUE(form->Risposta()->active());
}

TEST_F(ExportTest, AnExistingNameIsRefusedInItalian)
{
    ASSERT_TRUE(esegui());
    // The lower-case name is refused too, and the message names the table in upper case, as the
    // engine stores it.
    for (const char* nome : {"PICCOLA", "piccola"}) {
        SCOPED_TRACE(nome);
        esporta([&](output::TQIBEspForm& f) { esportaInTabella(f, QString::fromLatin1(nome)); },
                [&] {
                    script.expectMessage(QStringLiteral("La tabella PICCOLA esiste già nell'archivio: indicare un altro nome"),
                                         ui::MessageKind::Error);
                });
        EXPECT_EQ(script.pending(), 0);
        // PICCOLA still has its three rows, so the refused export left it untouched.
        EXPECT_EQ(host.archive().value(QStringLiteral("SELECT COUNT(*) FROM PICCOLA")).toInt(), 3);
    }
}

// The copy keeps its source columns' declared types and values: money
// stays NUMERIC(15,2) to the cent, a text stays CHAR, an empty memo stays
// empty.
TEST_F(ExportTest, TheTableKeepsTheSourceTypesAndValues)
{
    auto archivio = host.archive();
    // These columns are added to the source so that the copy has a NUMERIC(15,2) and a CHAR(4) to
    // reproduce.
    archivio.execute(QStringLiteral("ALTER TABLE PICCOLA ADD PREZZO NUMERIC(15,2), ADD SIGLA CHAR(4)"));
    // Row BB gets a price, a short code that CHAR(4) will pad, and an empty rather than null memo.
    archivio.execute(QStringLiteral("UPDATE PICCOLA SET PREZZO = 99.99, SIGLA = 'XY', NOTE = '' WHERE COD = 'BB'"));
    // Reopening lets the form see the altered table before the query runs.
    riapri();
    ASSERT_TRUE(esegui());
    esporta([](output::TQIBEspForm& f) { esportaInTabella(f, QStringLiteral("copia")); }, [&] {
        script.expectMessage(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"),
                             ui::MessageKind::Information);
    });
    EXPECT_EQ(script.pending(), 0);
    // This joins field type, subtype, scale, precision and character length into one "a/b/c/d/e"
    // signature. COALESCE turns absent values into 0, since a single NULL would make the whole
    // concatenation NULL.
    const auto tipo = [&](const char* campo) {
        return archivio
            .value(QStringLiteral("SELECT F.RDB$FIELD_TYPE || '/' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || '/' ||"
                                  " F.RDB$FIELD_SCALE || '/' || COALESCE(F.RDB$FIELD_PRECISION, 0) || '/' ||"
                                  " COALESCE(F.RDB$CHARACTER_LENGTH, 0)"
                                  " FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"
                                  " WHERE R.RDB$RELATION_NAME = '%1' AND R.RDB$FIELD_NAME = '%2'")
                       .arg(QStringLiteral("COPIA"), QString::fromLatin1(campo)))
            .toString();
    };
    // Every copied column must carry exactly the signature of its source column in PICCOLA.
    for (const char* campo : {"COD", "NOME", "IMPORTO", "DATA", "NOTE", "PREZZO", "SIGLA"})
        EXPECT_EQ(tipo(campo), archivio.value(QStringLiteral("SELECT F.RDB$FIELD_TYPE || '/' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0)"
                                                             " || '/' || F.RDB$FIELD_SCALE || '/' ||"
                                                             " COALESCE(F.RDB$FIELD_PRECISION, 0) || '/' ||"
                                                             " COALESCE(F.RDB$CHARACTER_LENGTH, 0)"
                                                             " FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F"
                                                             " ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"
                                                             " WHERE R.RDB$RELATION_NAME = 'PICCOLA'"
                                                             " AND R.RDB$FIELD_NAME = '%1'")
                                                  .arg(QString::fromLatin1(campo)))
                                 .toString())
            << campo;
    // The price is also checked literally, so a source and copy sharing a wrong type cannot pass;
    // 16/1/-2/15 is how the engine records NUMERIC(15,2).
    EXPECT_EQ(tipo("PREZZO"), QStringLiteral("16/1/-2/15/0"));
    // Casting to text makes the value compare without floating-point rounding.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT CAST(PREZZO AS VARCHAR(20)) FROM COPIA WHERE COD = 'BB'")).toString(),
              QStringLiteral("99.99"));
    // Together with the next line, this shows that the empty memo stays an empty string and no row
    // holds NULL.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM COPIA WHERE NOTE = '' AND COD = 'BB'")).toInt(), 1);
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM COPIA WHERE NOTE IS NULL")).toInt(), 0);
    // The appended dot exposes the two pad spaces that CHAR(4) adds to 'XY'.
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT SIGLA || '.' FROM COPIA WHERE COD = 'BB'")).toString(), QStringLiteral("XY  ."));
}

TEST_F(ExportTest, ACopyFailingHalfWayLeavesNoTable)
{
    // The archive refuses to commit a table ROTTA holding rows.
    auto archivio = host.archive();
    archivio.execute(QStringLiteral("CREATE EXCEPTION E_ROTTA 'copia rifiutata'"));
    // The commit trigger counts ROTTA's rows. WHEN ANY sets N to 0 when the count fails, for
    // instance with no ROTTA table, so only committing a filled ROTTA raises E_ROTTA.
    archivio.execute(QStringLiteral(
        "CREATE TRIGGER TR_ROTTA ON TRANSACTION COMMIT AS\n"
        "DECLARE N INTEGER = 0;\n"
        "BEGIN\n"
        "  BEGIN\n"
        "    EXECUTE STATEMENT 'SELECT COUNT(*) FROM ROTTA' INTO :N;\n"
        "    WHEN ANY DO N = 0;\n"
        "  END\n"
        "  IF (N > 0) THEN EXCEPTION E_ROTTA;\n"
        "END"));
    riapri();
    ASSERT_TRUE(esegui());
    // A name typed in lower case is the same table for the engine.
    for (const char* nome : {"ROTTA", "rotta"}) {
        SCOPED_TRACE(nome);
        esporta([&](output::TQIBEspForm& f) { esportaInTabella(f, QString::fromLatin1(nome)); },
                [&] {
                    // Only the prefix is fixed; the engine's own error text follows it.
                    script.expectMessageContaining(QStringLiteral("Esportazione nella tabella ROTTA non riuscita: "),
                                                   ui::MessageKind::Error);
                });
        EXPECT_EQ(script.pending(), 0);
        // No relation named ROTTA remains in any letter case, so the table created for the copy
        // went away with the failed commit.
        EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE UPPER(RDB$RELATION_NAME) = 'ROTTA'"))
                      .toInt(),
                  0);
        // The answer survives the failure, which lets the second pass of the loop export again.
        EXPECT_TRUE(form->Risposta()->active());
    }
}

} // namespace
