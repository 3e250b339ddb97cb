/*
 * Checks that SalvaPosizioneForm stores a form's bounds in STOPOS1, keyed by project, situation
 * and user. CaricaPosizioneForm puts them back on another form, but only for the same key. An
 * update keeps the Info columns, saving an unchanged position leaves the row untouched, and a
 * missing table throws to the caller.
 */
#include "environment/form_position.h"
#include "environment_fixture.h"
#include "ui/form.h"

using FormPosition = EnvironmentTest;

namespace {

// A different record version shows that the row was rewritten, so comparing it tells whether a
// save wrote anything.
QVariant recordVersion(test_support::TestConnection& archive)
{
    return archive.value(QStringLiteral("SELECT RDB$RECORD_VERSION FROM STOPOS1"));
}

} // namespace

TEST_F(FormPosition, SavedPositionIsRestoredAndInfoColumnsKept)
{
    auto archive = host.archive();
    ui::Form form;
    form.setBounds(120, 80, 640, 480);
    // The arguments are user 1, situation 5, the archive connection and project 508; this first
    // save inserts the row.
    environment::SalvaPosizioneForm(form, 1, 5, env->IBDatabase1, 508);
    auto rows = archive.rows(QStringLiteral(
        "SELECT CodiceProgetto, CodiceSituazione, CodiceUtente, PosX, PosY, DimX, DimY, Info1, Info3, Info4 FROM STOPOS1"));
    ASSERT_EQ(rows.size(), 1);
    // Expected values in the order of the SELECT: project, situation, user, then x, y, width and
    // height.
    const QList<int> expected = {508, 5, 1, 120, 80, 640, 480};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i].toInt(), expected[i]) << "column " << i;
    for (int i = 7; i < 10; ++i)
        EXPECT_FALSE(rows[0][i].isValid()) << "an inserted row leaves the search options empty";

    archive.execute(QStringLiteral("UPDATE STOPOS1 SET Info1=2, Info3=1, Info4=1"));
    form.setBounds(10, 20, 300, 200);
    environment::SalvaPosizioneForm(form, 1, 5, env->IBDatabase1, 508);
    rows = archive.rows(QStringLiteral("SELECT PosX, PosY, DimX, DimY, Info1, Info3, Info4 FROM STOPOS1"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 10);
    EXPECT_EQ(rows[0][3].toInt(), 200);
    EXPECT_EQ(rows[0][4].toInt(), 2) << "an update keeps the search options";
    EXPECT_EQ(rows[0][6].toInt(), 1);

    ui::Form other;
    other.setBounds(0, 0, 100, 100);
    environment::CaricaPosizioneForm(other, 1, 5, env->IBDatabase1, 508);
    EXPECT_EQ(other.left(), 10);
    EXPECT_EQ(other.top(), 20);
    EXPECT_EQ(other.formWidth(), 300);
    EXPECT_EQ(other.formHeight(), 200);

    ui::Form stranger;
    stranger.setBounds(1, 2, 150, 160);
    // User 2 has no row for situation 5, so the form keeps its own bounds.
    environment::CaricaPosizioneForm(stranger, 2, 5, env->IBDatabase1, 508);
    EXPECT_EQ(stranger.left(), 1) << "another user's position is not applied";
    EXPECT_EQ(stranger.formWidth(), 150);
}

TEST_F(FormPosition, FormClosedWhereItOpenedWritesNothing)
{
    auto archive = host.archive();
    archive.execute(QStringLiteral(
        "INSERT INTO STOPOS1 (CodiceSituazione, CodiceUtente, CodiceProgetto, PosX, PosY, DimX, DimY) VALUES (6, 1, 508, 30, 40, 500, 400)"));
    const QVariant before = recordVersion(archive);
    ui::Form form;
    // Loading and then saving an unchanged position writes nothing; moving the form by one pixel
    // makes the next save rewrite the row.
    environment::CaricaPosizioneForm(form, 1, 6, env->IBDatabase1, 508);
    environment::SalvaPosizioneForm(form, 1, 6, env->IBDatabase1, 508);
    EXPECT_EQ(recordVersion(archive), before);

    form.setLeft(31);
    environment::SalvaPosizioneForm(form, 1, 6, env->IBDatabase1, 508);
    EXPECT_NE(recordVersion(archive), before);
}

TEST_F(FormPosition, MissingTableReachesTheCaller)
{
    host.archive().execute(QStringLiteral("DROP TABLE STOPOS1"));
    ui::Form form;
    EXPECT_THROW(environment::CaricaPosizioneForm(form, 1, 5, env->IBDatabase1, 508), std::exception);
    EXPECT_THROW(environment::SalvaPosizioneForm(form, 1, 5, env->IBDatabase1, 508), std::exception);
}
