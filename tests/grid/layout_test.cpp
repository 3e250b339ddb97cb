/*
 * Tests how the grid applies STOASP1 layout rows when the journal opens, how SalvaAspettoGriglia
 * writes them back, and how the stored sort becomes the query's ORDER BY and the title colours.
 * Rows are added with the fixture's addLayoutRow and read back with plain SQL. Record versions
 * show whether a save rewrote a row.
 */
#include "grid_fixture.h"

#include <QSet>

using Layout = GridTest;

namespace {

// Collects the record versions of the identity's rows; comparing the sets before and after a save
// tells whether no row, or every row, was rewritten, and rows rewritten by one save end with one
// shared value, as checked below.
QSet<qint64> rowVersions(test_support::TestConnection& archive)
{
    QSet<qint64> versions;
    for (const QVariantList& row : archive.rows(QStringLiteral("SELECT RDB$RECORD_VERSION FROM STOASP1 WHERE CodiceSituazione=4")))
        versions << row[0].toLongLong();
    return versions;
}

} // namespace

TEST_F(Layout, StoredLayoutIsAppliedAndAMissingFieldSkipped)
{
    // Saved when the query had a fifth field, SPARITO, at position 1.
    addLayoutRow(QStringLiteral("DESCRIZIONE"), 0, 210, QStringLiteral("Descrizione movimento"), 0x00FF0000);
    // SPARITO is no longer a field of the query, which yields only ID, CONTO, DATA and
    // DESCRIZIONE.
    addLayoutRow(QStringLiteral("SPARITO"), 1, 99, QStringLiteral("Non c'è più"));
    addLayoutRow(QStringLiteral("ID"), 2, 40, QStringLiteral("N."), 0, 0);
    addLayoutRow(QStringLiteral("DATA"), 3, 90, QStringLiteral("Data"));
    addLayoutRow(QStringLiteral("CONTO"), 4, 70, QStringLiteral("Conto"));
    openJournal();

    // Four columns against five rows: DESCRIZIONE, ID and DATA take their stored place and dress,
    // while CONTO, whose row says position 4, ends in the gap SPARITO left at index 1 with its
    // default title.
    ASSERT_EQ(grid->columnCount(), 4);
    const QStringList order = {QStringLiteral("DESCRIZIONE"), QStringLiteral("CONTO"), QStringLiteral("ID"), QStringLiteral("DATA")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->column(i)->fieldName(), order[i]) << i;
    EXPECT_EQ(grid->column(0)->width(), 210);
    EXPECT_EQ(grid->column(0)->title(), QStringLiteral("Descrizione movimento"));
    EXPECT_EQ(grid->column(0)->color(), 0x00FF0000);
    EXPECT_EQ(grid->column(1)->title(), QStringLiteral("CONTO")) << "the missing field's row dresses nothing";
    EXPECT_NE(grid->column(1)->width(), 99);
    EXPECT_FALSE(grid->column(2)->visible()) << "Visibile 0 hides the column";
    EXPECT_EQ(grid->column(2)->title(), QStringLiteral("N."));
    EXPECT_FALSE(grid->column(3)->colorAssigned()) << "a 0 colour keeps the default";
    EXPECT_EQ(grid->column(3)->width(), 90);

    // Saving replaces the stale rows with the four real columns.
    grid->SalvaAspettoGriglia();
    // Visibile 0 survives the save, so a hidden column is stored like any other attribute.
    EXPECT_EQ(host.archive().value(QStringLiteral("SELECT COUNT(*) FROM STOASP1 WHERE NomeCampo='SPARITO'")).toInt(), 0);
    EXPECT_EQ(host.archive().value(QStringLiteral("SELECT Visibile FROM STOASP1 WHERE NomeCampo='ID'")).toInt(), 0);
}

TEST_F(Layout, SavingWritesOnlyChangesAndThenEveryRow)
{
    openJournal();
    auto archive = host.archive();
    grid->SalvaAspettoGriglia();
    // With no stored rows, the first save writes one row per query column in SQL order, so DATA
    // lands at position 2 with its field name as caption, a null sort, colour 0 and Visibile 1.
    auto rows = archive.rows(QStringLiteral("SELECT NomeCampo, Origine, Posizione, NomeColonna, Ordinamento, ColoreColonna, Visibile "
                                            "FROM STOASP1 WHERE CodiceSituazione=4 AND CodiceUtente=1 AND CodiceProgetto=508 ORDER BY Posizione"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2][0].toString(), QStringLiteral("DATA"));
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("VRUNPNOTA.DATA"));
    EXPECT_EQ(rows[2][2].toInt(), 2);
    EXPECT_EQ(rows[2][3].toString(), QStringLiteral("DATA"));
    EXPECT_FALSE(rows[2][4].isValid());
    EXPECT_EQ(rows[2][5].toLongLong(), 0);
    EXPECT_EQ(rows[2][6].toInt(), 1);

    const QSet<qint64> before = rowVersions(archive);
    grid->SalvaAspettoGriglia();
    EXPECT_EQ(rowVersions(archive), before) << "an unchanged layout is not written";

    // Widening the fourth column by 17 pixels makes the save rewrite all four rows, which then
    // share one new record version; the row count stays 4.
    grid->column(3)->setWidth(grid->column(3)->width() + 17);
    grid->SalvaAspettoGriglia();
    const QSet<qint64> after = rowVersions(archive);
    EXPECT_EQ(after.size(), 1);
    EXPECT_TRUE((after & before).isEmpty()) << "one changed width rewrites every row of the identity";
    EXPECT_EQ(archive.value(QStringLiteral("SELECT COUNT(*) FROM STOASP1")).toInt(), 4);
}

TEST_F(Layout, SortKeysAreStoredInTheirEncoding)
{
    openJournal();
    auto archive = host.archive();
    auto ordinamento = [&](const char* campo) {
        return archive.value(QStringLiteral("SELECT Ordinamento FROM STOASP1 WHERE NomeCampo='%1'").arg(QLatin1String(campo)));
    };
    // The sort state is changed in place, and the save encodes it into each row's Ordinamento: a
    // single descending sort on DATA stores 2 in DATA's row and NULL elsewhere.
    grid::SortState& sort = grid->ordinamento();
    sort.modo = grid::ModoOrdinamento::Singolo;
    sort.singola = {QStringLiteral("DATA"), QStringLiteral("VRUNPNOTA.DATA"), 2, grid::kDescending};
    grid->SalvaAspettoGriglia();
    EXPECT_EQ(ordinamento("DATA").toInt(), 2);
    EXPECT_FALSE(ordinamento("ID").isValid());

    // A multiple sort stores one value per key: here the first key, ascending, becomes 10 and the
    // second, descending, -20, while fields outside the keys stay NULL.
    sort.modo = grid::ModoOrdinamento::Multiplo;
    sort.chiavi = {{QStringLiteral("DATA"), QStringLiteral("VRUNPNOTA.DATA"), 2, grid::kAscending},
                   {QStringLiteral("ID"), QStringLiteral("VRUNPNOTA.ID"), 0, grid::kDescending}};
    grid->SalvaAspettoGriglia();
    EXPECT_EQ(ordinamento("DATA").toInt(), 10);
    EXPECT_EQ(ordinamento("ID").toInt(), -20);
    EXPECT_FALSE(ordinamento("CONTO").isValid());
}

TEST_F(Layout, StoredOrderBecomesTheQuerysOrderAndTitleColours)
{
    openJournal();
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY VRUNPNOTA.ID")) << "no stored order: the primary key";
    EXPECT_EQ(grid->ordinamento().modo, grid::ModoOrdinamento::Singolo);
    query.close();

    // The new layout gives DATA Ordinamento 2, the value a single descending sort stores.
    host.archive().execute(QStringLiteral("DELETE FROM STOASP1"));
    addLayoutRow(QStringLiteral("ID"), 0, 40, QStringLiteral("ID"));
    addLayoutRow(QStringLiteral("CONTO"), 1, 70, QStringLiteral("CONTO"));
    addLayoutRow(QStringLiteral("DATA"), 2, 90, QStringLiteral("DATA"), 0, 1, QStringLiteral("2"));
    addLayoutRow(QStringLiteral("DESCRIZIONE"), 3, 90, QStringLiteral("DESCRIZIONE"));
    // Entries are split on semicolons with blanks removed, so I D matches ID; the empty third
    // entry ends the list and leaves DESCRIZIONE out.
    grid->CampiIndicizzati = QStringLiteral("I D ;CONTO;;DESCRIZIONE");
    // Reopening runs openJournal's beforeOpen again, which reloads the layout and its stored
    // order.
    query.open();
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY VRUNPNOTA.DATA DESC"));
    // Movement 2 is dated one day after movement 1, so the descending date order brings it first.
    EXPECT_EQ(query.field(0)->asInteger(), 2) << "the later movement first";
    EXPECT_EQ(grid->column(0)->titleColor(), grid::kColoreIndicizzatiDefault) << "blanks are removed from entries";
    EXPECT_EQ(grid->column(1)->titleColor(), grid::kColoreIndicizzatiDefault);
    EXPECT_EQ(grid->column(2)->titleColor(), grid::kColoreOrdinamentoDefault);
    EXPECT_EQ(grid->column(3)->titleColor(), ui::clBtnFace) << "the list ends at the first empty entry";
    query.close();

    // CONTO 10 and DATA -20 are the multiple-sort encoding seen above; with the mode set to
    // Indeciso, the grid must derive Multiplo from these values on open.
    host.archive().execute(QStringLiteral("UPDATE STOASP1 SET Ordinamento=10 WHERE NomeCampo='CONTO'"));
    host.archive().execute(QStringLiteral("UPDATE STOASP1 SET Ordinamento=-20 WHERE NomeCampo='DATA'"));
    grid->ordinamento().modo = grid::ModoOrdinamento::Indeciso;
    query.open();
    EXPECT_EQ(grid->ordinamento().modo, grid::ModoOrdinamento::Multiplo);
    // Each key takes its own SQL line, the second starting with a comma, so the last two lines
    // hold the whole order.
    EXPECT_EQ(query.sql().mid(query.sql().size() - 2),
              (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA DESC")}));
    EXPECT_EQ(grid->column(1)->titleColor(), grid::kColoreOrdinamentoDefault);
    EXPECT_EQ(grid->column(2)->titleColor(), grid::kColoreSecondaChiave);

    // With OrderBy off, no ORDER BY line is added at all.
    grid->OrderBy = false;
    query.close();
    query.open();
    EXPECT_EQ(query.sql().size(), 2) << "the base line and the empty search condition only";
}
