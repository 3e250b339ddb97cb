/*
 * Tests how TZEVAzaz binds to a data set. It covers which grid settings it reads from the SETGRID
 * table or keeps, how it takes over a data set's open handlers while still running the host's, and
 * how it gives them back on rebinding. It also covers how its own or a host's popup menu is built
 * and enabled. OtherData derives from MemoryData and declares Q_OBJECT, so its runtime class
 * differs from MemoryData's; binding_test.moc, included at the end, supplies its meta-object. Each
 * test starts from GridTest's bound grid with the query still closed.
 */
#include "db/memory_data.h"
#include "grid_fixture.h"

#include <QAction>
#include <QMenu>

using Binding = GridTest;

namespace {

// A data set of a class the grid does not know.
class OtherData : public db::MemoryData {
    Q_OBJECT
};

} // namespace

TEST_F(Binding, SettingsFromTheSettingsTable)
{
    // With no SETGRID row for project 508, binding the query gives table kind 0 with the built-in
    // colours and search flags.
    grid->setSorgenteDati(&query);
    EXPECT_EQ(grid->TipoTabella, 0);
    EXPECT_EQ(grid->settings().coloreCampiIndicizzati, 0x0000FFFF);
    EXPECT_EQ(grid->settings().coloreCampoOrdinamento, 0x000000FF);
    EXPECT_EQ(grid->ColoreRecordSelezionato(), 0x80000001);
    EXPECT_TRUE(grid->settings().timerRicerca);
    EXPECT_FALSE(grid->settings().ricercaSempre);

    // The settings are read at bind time, so the new SETGRID row takes effect only on this second
    // setSorgenteDati; the selected-record colour is not among the values it changes.
    host.archive().execute(QStringLiteral("INSERT INTO SETGRID VALUES (1, 508, 0, 255, 0, 0, 1)"));
    grid->setSorgenteDati(&query);
    EXPECT_EQ(grid->settings().coloreCampiIndicizzati, 255);
    EXPECT_EQ(grid->settings().coloreCampoOrdinamento, 0x000000FF) << "0 means the default";
    EXPECT_EQ(grid->ColoreRecordSelezionato(), 0x80000001);
    EXPECT_FALSE(grid->settings().timerRicerca);
    EXPECT_TRUE(grid->settings().ricercaSempre);
}

TEST_F(Binding, MemoryDataWithoutSettingsDatabaseKeepsInitialValues)
{
    // A MemoryData source gives kind 2, and with no settings database every setting stays at zero
    // or false rather than taking the defaults the query got; the layout and settings table names
    // keep their initial values.
    db::MemoryData memory;
    memory.fieldDefs() = {{QStringLiteral("A"), db::FieldType::Integer, 0, false}};
    grid::TZEVAzaz other;
    other.setSorgenteDati(&memory);
    EXPECT_EQ(other.TipoTabella, 2);
    EXPECT_EQ(other.settings().coloreCampiIndicizzati, 0);
    EXPECT_EQ(other.settings().coloreCampoOrdinamento, 0);
    EXPECT_FALSE(other.settings().timerRicerca);
    EXPECT_FALSE(other.settings().ricercaSempre);
    EXPECT_EQ(other.TabellaAspettoGriglia, QStringLiteral("STOASP1"));
    EXPECT_EQ(other.TabellaAspettoGriglie, QStringLiteral("SETGRID"));
}

TEST_F(Binding, HandlersAreTakenOverAndGivenBack)
{
    int hostOpens = 0;
    // The host's own afterOpen is set before binding, and whatever the grid installs must still
    // call it.
    query.afterOpen = [&](db::DataSet&) { ++hostOpens; };
    query.sql() = {QStringLiteral("SELECT ID FROM VRUNPNOTA")};
    grid->setSorgenteDati(&query);
    query.open();
    EXPECT_EQ(hostOpens, 1) << "the host's handler still runs";
    query.close();

    OtherData other;
    other.fieldDefs() = {{QStringLiteral("A"), db::FieldType::Integer, 0, false}};
    // Rebinding to a class the grid does not recognise keeps kind 0 and installs no handlers on
    // it, and the query gets back the handlers it had before the first bind.
    grid->setSorgenteDati(&other);
    EXPECT_EQ(grid->TipoTabella, 0) << "an unknown class leaves the kind";
    EXPECT_FALSE(other.afterOpen) << "and hooks nothing";
    EXPECT_FALSE(other.beforeOpen);
    query.open();
    EXPECT_EQ(hostOpens, 2) << "the old data set has its own handler back";
    query.close();
    // Calling the restored afterOpen by hand still reaches the host's counter.
    query.afterOpen(query);
    EXPECT_EQ(hostOpens, 3);
    EXPECT_FALSE(query.beforeOpen) << "it had none";
}

TEST_F(Binding, OwnMenuItemsPositionsAndRules)
{
    // The grid's own menu has six items in fixed order, F5 to F9 and then Personalizza Griglia
    // with no key; the rest of the test addresses items by that index.
    QMenu* menu = grid->menu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 6);
    const QStringList captions = {QStringLiteral("Ricerca su campo Corrente"), QStringLiteral("Annulla ricerca"),
                                  QStringLiteral("Ricerca su chiave "), QStringLiteral("Query"),
                                  QStringLiteral("Dimezza larghezza colonna"), QStringLiteral("Personalizza Griglia")};
    const QList<QKeySequence> keys = {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_F7),
                                      QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F9), QKeySequence()};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i]->text(), captions[i]);
        EXPECT_EQ(items[i]->shortcut(), keys[i]);
    }

    // aggiornaMenu sets enabled and visible flags from the current state; with the query closed,
    // every item after the first is off.
    grid->aggiornaMenu();
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(items[i]->isEnabled()) << "closed data set: item " << i;
    openJournal();
    grid->aggiornaMenu();
    EXPECT_FALSE(items[2]->isVisible()) << "Ricerca su chiave is never shown";
    EXPECT_TRUE(items[3]->isEnabled()) << "main table known";
    // Clearing AbilitaRicercaCampo turns off the current-field search even with the data set open.
    grid->AbilitaRicercaCampo = false;
    grid->aggiornaMenu();
    EXPECT_FALSE(items[0]->isEnabled());

    struct Case {
        int tipo;
        const char* principale;
        const char* sql;
        bool enabled;
    };
    // Cases for the Query item. With kind 0 and no main table, the SQL must name the table in
    // double quotes after an upper-case FROM, closing quote included. Kind 2 needs
    // TabellaPrincipale and ignores the SQL, and kind 1 enables it with neither; kind 0 with a
    // main table was enabled above.
    const Case cases[] = {
        {0, "", "SELECT * FROM VRUNPNOTA", false},
        {0, "", "SELECT * FROM \"VRUNPNOTA\" WHERE 1=1", true},
        {0, "", "select * from \"VRUNPNOTA\"", false},   // FROM is looked for in capitals
        {0, "", "SELECT * FROM \"VRUNPNOTA", false},
        {2, "", "SELECT * FROM \"VRUNPNOTA\"", false},
        {2, "VRUNPNOTA", "", true},
        {1, "", "", true},
    };
    for (const Case& c : cases) {
        grid->TipoTabella = c.tipo;
        grid->TabellaPrincipale = QString::fromLatin1(c.principale);
        grid->SQLIniziale = QStringList{QString::fromLatin1(c.sql)};
        grid->aggiornaMenu();
        EXPECT_EQ(items[3]->isEnabled(), c.enabled) << c.tipo << " " << c.principale << " " << c.sql;
    }

    // The selected column is the one halved, with integer division: a 75-pixel column becomes 37.
    const int width = grid->column(1)->width();
    grid->setSelectedIndex(1);
    items[4]->trigger();
    EXPECT_EQ(grid->column(1)->width(), width / 2);
}

TEST_F(Binding, HostMenuKeepsItsItemsAndRunsItsPopupFirst)
{
    // With a host menu the grid appends a separator and its six items after the host's one item,
    // giving 1 + 1 + 6 = 8 actions.
    QMenu hostMenu;
    hostMenu.addAction(QStringLiteral("Stampa"));
    grid::TZEVAzaz withMenu(nullptr, &hostMenu);
    QStringList calls;
    withMenu.OnPopupHost = [&] {
        calls << QStringLiteral("host");
        hostMenu.actions()[0]->setEnabled(false);
    };
    const QList<QAction*> items = hostMenu.actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Stampa"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Ricerca su campo Corrente"));
    EXPECT_EQ(items[7]->text(), QStringLiteral("Personalizza Griglia"));
    // On aboutToShow the host's OnPopupHost runs first; then the grid's rules disable the grid
    // items, since this grid has no data set bound.
    emit hostMenu.aboutToShow();
    EXPECT_EQ(calls, QStringList{QStringLiteral("host")});
    EXPECT_FALSE(items[0]->isEnabled()) << "the host's handler ran";
    EXPECT_FALSE(items[7]->isEnabled()) << "then the grid's rules: no data set";
}

#include "binding_test.moc"
