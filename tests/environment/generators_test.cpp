/*
 * Works with generators in the connected archive. ValoreGeneratore returns the next value on each
 * call, and CheckGeneratore tells whether a generator exists. CreaGeneratore creates a missing
 * generator and SetGeneratore sets an existing one, both taking a data set, a bookmark and a save
 * button. After creation, the button's Tag drops from 1 to 0 and the data set is open again.
 */
#include "environment_fixture.h"

#include <QPushButton>

using Generators = EnvironmentTest;

TEST_F(Generators, ValuesChecksCreationAndSetting)
{
    EXPECT_EQ(env->ValoreGeneratore(QStringLiteral("IDVRUNPNOTACOUNTER")), QStringLiteral("1"));
    EXPECT_EQ(env->ValoreGeneratore(QStringLiteral("IDVRUNPNOTACOUNTER")), QStringLiteral("2"));

    db::Query conti;
    conti.setDatabase(&env->IBDatabase1);
    conti.setTransaction(&env->IBTransaction1);
    conti.sql() = {QStringLiteral("SELECT * FROM VRUNCONTI")};
    conti.open();
    EXPECT_TRUE(env->CheckGeneratore(&conti, QStringLiteral("CODICETABXCOUNTER")));
    EXPECT_FALSE(env->CheckGeneratore(&conti, QStringLiteral("NUOVO")));

    QPushButton salva;
    salva.setProperty("Tag", 1);
    db::Bookmark bookmark = db::kNoBookmark;
    bool valido = false;
    EXPECT_TRUE(env->CreaGeneratore(&conti, bookmark, QStringLiteral("NUOVO"), &salva, valido));
    EXPECT_EQ(salva.property("Tag").toInt(), 0) << "committed: the button shows saved";
    EXPECT_TRUE(conti.active()) << "the data set is shown again";
    EXPECT_TRUE(env->CheckGeneratore(&conti, QStringLiteral("NUOVO")));
    EXPECT_FALSE(env->CreaGeneratore(&conti, bookmark, QStringLiteral("NUOVO"), &salva, valido)) << "exists already";

    // Set to 41, the generator returns 42 next; a generator that does not exist makes
    // SetGeneratore fail.
    EXPECT_TRUE(env->SetGeneratore(&conti, bookmark, QStringLiteral("41"), QStringLiteral("NUOVO"), &salva, valido));
    EXPECT_EQ(env->ValoreGeneratore(QStringLiteral("NUOVO")), QStringLiteral("42"));
    EXPECT_FALSE(env->SetGeneratore(&conti, bookmark, QStringLiteral("1"), QStringLiteral("ASSENTE"), &salva, valido));
}
