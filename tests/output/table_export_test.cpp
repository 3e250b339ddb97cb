// The answer copied into a new table of the archive: names, types and
// values read back; an existing name refused; a copy failing half way
// leaving no table behind.
#include "export_fixture.h"

#include <QLineEdit>

namespace {

void esportaInTabella(output::TQIBEspForm& f, const QString& nome)
{
    f.EditTipoExport->findChild<QAbstractButton*>(QStringLiteral("Item1"))->click();
    f.EditNomeFile->setText(nome);
    f.OKBtn->click();
}

TEST_F(ExportTest, TheAnswerBecomesATable)
{
    ASSERT_TRUE(esegui());
    esporta([](output::TQIBEspForm& f) { esportaInTabella(f, QStringLiteral("COPIA")); }, [&] { script.expectMessage(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"),
                         ui::MessageKind::Information); });
    EXPECT_EQ(script.pending(), 0);

    auto archivio = host.archive();
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM COPIA")).toInt(), 3);
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT NOME FROM COPIA WHERE COD = 'A'")).toString(),
              QStringLiteral("Caffè città"));
    EXPECT_DOUBLE_EQ(archivio.value(QStringLiteral("SELECT IMPORTO FROM COPIA WHERE COD = 'A'")).toDouble(), 1234.5);
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT DATA FROM COPIA WHERE COD = 'C€'")).toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT NOTE FROM COPIA WHERE COD = 'A'")).toString(),
              QStringLiteral("uno;due"));
    EXPECT_TRUE(archivio.value(QStringLiteral("SELECT DATA FROM COPIA WHERE COD = 'BB'")).isNull());
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F"
                                             " ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"
                                             " WHERE R.RDB$RELATION_NAME = 'COPIA' AND R.RDB$FIELD_NAME = 'NOME'"))
                  .toInt(),
              12);
    // The answer stays open and usable.
    EXPECT_TRUE(form->Risposta()->active());
}

TEST_F(ExportTest, AnExistingNameEndsWithTheDatabaseMessage)
{
    ASSERT_TRUE(esegui());
    esporta([](output::TQIBEspForm& f) { esportaInTabella(f, QStringLiteral("PICCOLA")); }, [&] { script.expectMessageContaining(QStringLiteral("PICCOLA"), ui::MessageKind::Error); });
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(host.archive().value(QStringLiteral("SELECT COUNT(*) FROM PICCOLA")).toInt(), 3);
}

TEST_F(ExportTest, ACopyFailingHalfWayLeavesNoTable)
{
    // The archive refuses to commit a table ROTTA holding rows.
    auto archivio = host.archive();
    archivio.execute(QStringLiteral("CREATE EXCEPTION E_ROTTA 'copia rifiutata'"));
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
    esporta([](output::TQIBEspForm& f) { esportaInTabella(f, QStringLiteral("ROTTA")); }, [&] { script.expectMessageContaining(QStringLiteral("Esportazione nella tabella ROTTA non riuscita: "),
                                   ui::MessageKind::Error); });
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(archivio.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ROTTA'"))
                  .toInt(),
              0);
    EXPECT_TRUE(form->Risposta()->active());
}

} // namespace
