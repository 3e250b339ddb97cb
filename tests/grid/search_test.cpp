/*
 * Tests the grid's field search at two levels: first the SQL fragments that the pure functions in
 * grid/search_sql.h build (condition lines, ORDER BY lines and the all-column condition), then the
 * modal search dialog acting on a journal query and on in-memory data. The Search fixture adds a
 * third journal row, counts the grid's start and end search events and binds the query with its
 * base SQL. `search()` selects a column, queues a handler that plays the user inside the modal
 * dialog and then opens it. Typing waits on the grid's pause timer, which the tests fire by hand
 * with `tick()` rather than waiting for it.
 */
#include "db/memory_data.h"
#include "environment/edit_data.h"
#include "grid/search_dialog.h"
#include "grid/search_sql.h"
#include "grid_fixture.h"
#include "os/format_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using grid::TRZEVAzazForm;

// --- the SQL text, without widgets ----------------------------------------------------------

struct ConditionCase {
    const char* name;
    // Brace-initialized in this order: value class, column expression, typed text, search type
    // index, upper flag and up to two dates. In the cases below, type 2 gives a begins-with LIKE,
    // 1 gives a contains LIKE and 0 gives >=.
    grid::RicercaCampo ricerca;
    // The base query lines; whether they already hold a WHERE decides the first connective.
    QStringList base;
    QString expected;
};

TEST(SearchSql, ConditionLines)
{
    using grid::ClasseValore;
    const QStringList senzaWhere{QStringLiteral("SELECT * FROM VRUNPNOTA")};
    // The lower-case "where" shows that the base's WHERE is found whatever its case.
    const QStringList conWhere{QStringLiteral("SELECT * FROM VRUNPNOTA"), QStringLiteral("where CONTO='CASSA'")};
    const QString descr = QStringLiteral("VRUNPNOTA.DESCRIZIONE");
    const QString data = QStringLiteral("VRUNPNOTA.DATA");
    // With the upper flag set, the column is wrapped in UPPER and the value is upper-cased. Dates
    // come out month first, so QDate(2024, 3, 2) is written '03/02/2024'.
    const std::vector<ConditionCase> cases = {
        {"upper, begins with", {ClasseValore::Testo, descr, QStringLiteral("ro"), 2, true}, senzaWhere,
         QStringLiteral("WHERE(UPPER(VRUNPNOTA.DESCRIZIONE) LIKE 'RO%')")},
        {"a WHERE in the base, any case", {ClasseValore::Testo, descr, QStringLiteral("ro"), 2, true}, conWhere,
         QStringLiteral("AND(UPPER(VRUNPNOTA.DESCRIZIONE) LIKE 'RO%')")},
        {"contains, as typed", {ClasseValore::Testo, descr, QStringLiteral("ro"), 1, false}, senzaWhere,
         QStringLiteral("WHERE(VRUNPNOTA.DESCRIZIONE LIKE '%ro%')")},
        {"an apostrophe is looked for as the journal stores it", {ClasseValore::Testo, descr, QStringLiteral("l'acqua"), 0, true},
         senzaWhere, QStringLiteral("WHERE(UPPER(VRUNPNOTA.DESCRIZIONE) >= 'L´ACQUA')")},
        {"numbers never UPPER", {ClasseValore::Numero, QStringLiteral("VRUNPNOTA.ID"), QStringLiteral("2"), 0, true},
         senzaWhere, QStringLiteral("WHERE(VRUNPNOTA.ID >= '2')")},
        {"one date", {ClasseValore::Data, data, {}, 0, true, QDate(2024, 3, 2)}, senzaWhere,
         QStringLiteral("WHERE(VRUNPNOTA.DATA >= '03/02/2024')")},
        {"two dates", {ClasseValore::Data, data, {}, 0, true, QDate(2024, 3, 2), QDate(2024, 12, 31)}, conWhere,
         QStringLiteral("AND(VRUNPNOTA.DATA >= '03/02/2024')AND(VRUNPNOTA.DATA <= '12/31/2024')")},
    };
    // `connettivo` is passed by reference: it starts as WHERE or AND, depending on the base, and
    // after each condition it is left as AND. This is why the second bound in the two-date case
    // opens with AND.
    for (const ConditionCase& c : cases) {
        QString connettivo = grid::connettivoIniziale(c.base);
        EXPECT_EQ(grid::condizioneRicerca(c.ricerca, connettivo), c.expected) << c.name;
        EXPECT_EQ(connettivo, QStringLiteral("AND")) << c.name;
    }
}

TEST(SearchSql, OrderLines)
{
    // Only the first three members are given; the first ORDER BY below shows that the upper flag
    // is then on.
    grid::RicercaCampo testo{grid::ClasseValore::Testo, QStringLiteral("VRUNPNOTA.DESCRIZIONE"), QStringLiteral("x")};
    EXPECT_EQ(grid::ordineRicerca(grid::kCrescente, testo), QStringList{QStringLiteral("ORDER BY UPPER(VRUNPNOTA.DESCRIZIONE)")});
    EXPECT_EQ(grid::ordineRicerca(grid::kDecrescente, testo),
              QStringList{QStringLiteral("ORDER BY UPPER(VRUNPNOTA.DESCRIZIONE) DESC")});
    // Clearing the upper flag drops UPPER from the ORDER BY as well.
    testo.upper = false;
    EXPECT_EQ(grid::ordineRicerca(grid::kDecrescente, testo), QStringList{QStringLiteral("ORDER BY VRUNPNOTA.DESCRIZIONE DESC")});

    // "No" keeps the grid's two keys, leaving out one the base query lacks.
    grid::SortState sort;
    sort.modo = grid::ModoOrdinamento::Multiplo;
    // Each key is field name, column expression, grid column and direction. NOTE is not among the
    // base query's columns below, so it is left out.
    sort.chiavi = {{QStringLiteral("CONTO"), QStringLiteral("VRUNPNOTA.CONTO"), 1, grid::kAscending},
                   {QStringLiteral("NOTE"), QStringLiteral("VRUNPNOTA.NOTE"), 5, grid::kAscending},
                   {QStringLiteral("DATA"), QStringLiteral("VRUNPNOTA.DATA"), 2, grid::kDescending}};
    const QStringList origini{QStringLiteral("VRUNPNOTA.ID"), QStringLiteral("VRUNPNOTA.CONTO"), QStringLiteral("VRUNPNOTA.DATA")};
    // The third argument puts UPPER around each key and the fourth asks for the key list at all.
    // The first key opens with "ORDER BY", and each later one starts with a comma (", UPPER(...)"
    // when upper-cased).
    EXPECT_EQ(grid::ordineGriglia(sort, origini, false, true),
              (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA DESC")}));
    EXPECT_EQ(grid::ordineGriglia(sort, origini, true, true),
              (QStringList{QStringLiteral("ORDER BY UPPER(VRUNPNOTA.CONTO)"), QStringLiteral(", UPPER(VRUNPNOTA.DATA) DESC")}));
    EXPECT_TRUE(grid::ordineGriglia(sort, origini, false, false).isEmpty()) << "a key list only with OrderBy";

    // A first key the base query cannot order by (a computed column) does
    // not leave the clause opening with a comma.
    sort.chiavi.prepend({QStringLiteral("ENTRATA"), QStringLiteral("ENTRATA"), 4, grid::kAscending});
    EXPECT_EQ(grid::ordineGriglia(sort, origini, false, true),
              (QStringList{QStringLiteral("ORDER BY VRUNPNOTA.CONTO"), QStringLiteral(",VRUNPNOTA.DATA DESC")}));

    // The all-column search looks for the acute accent the journal stores
    // for an apostrophe; with an accented value, numbers and dates are read
    // as UTF-8 text.
    const QList<grid::CampoGenerico> campi{{QStringLiteral("ID"), grid::ClasseValore::Numero},
                                           {QStringLiteral("CONTO"), grid::ClasseValore::Testo},
                                           {QStringLiteral("DATA"), grid::ClasseValore::Data}};
    // The result is one opening line, then one line per field with OR before all but the first,
    // then a closing parenthesis. The text is upper-cased and matched with CONTAINING.
    EXPECT_EQ(grid::condizioneGenerica({QStringLiteral("SELECT ID, CONTO, DATA FROM VRUNPNOTA")}, campi, QStringLiteral("cas")),
              (QStringList{QStringLiteral("WHERE("), QStringLiteral("(ID CONTAINING 'CAS')"),
                           QStringLiteral("OR(CONTO CONTAINING 'CAS')"), QStringLiteral("OR(DATA CONTAINING 'CAS')"),
                           QStringLiteral(")")}));
    EXPECT_EQ(grid::condizioneGenerica({QStringLiteral("SELECT ID, CONTO, DATA FROM VRUNPNOTA")}, campi, QStringLiteral("l'a")),
              (QStringList{QStringLiteral("WHERE("), QStringLiteral("(CAST(ID AS VARCHAR(40) CHARACTER SET UTF8) CONTAINING 'L´A')"),
                           QStringLiteral("OR(CONTO CONTAINING 'L´A')"),
                           QStringLiteral("OR(CAST(DATA AS VARCHAR(40) CHARACTER SET UTF8) CONTAINING 'L´A')"),
                           QStringLiteral(")")}));
    // A base that already has a WHERE makes the group open with AND( instead.
    EXPECT_EQ(grid::condizioneGenerica({QStringLiteral("SELECT ID, CONTO, DATA FROM VRUNPNOTA WHERE CONTO='X'")}, campi,
                                       QStringLiteral("caffè")),
              (QStringList{QStringLiteral("AND("), QStringLiteral("(CAST(ID AS VARCHAR(40) CHARACTER SET UTF8) CONTAINING 'CAFFÈ')"),
                           QStringLiteral("OR(CONTO CONTAINING 'CAFFÈ')"),
                           QStringLiteral("OR(CAST(DATA AS VARCHAR(40) CHARACTER SET UTF8) CONTAINING 'CAFFÈ')"),
                           QStringLiteral(")")}));
}

// --- the dialog on a journal query ------------------------------------------------------------

class Search : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        os::setModuleFormats();
        // A third row, ID 3 under BANCA, whose description holds the acute accent. The apostrophe
        // searches need it as a match, and a full reload counts 3 rows.
        host.archive().execute(QStringLiteral(
            "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE) VALUES (3, 'BANCA', '2024-04-01', 'l´acqua')"));
        // A small table lets any column be searched. The refused-column test turns this off.
        grid->TabellaPiccola = true;
        grid->OnInizioRicerca = [this](grid::TZEVAzaz&) { ++inizi; };
        grid->OnFineRicerca = [this](grid::TZEVAzaz&) { ++fini; };
        // The query starts from the base alone, and SQLIniziale records it; the search SQL is
        // checked below as the base lines followed by the search's own lines.
        query.sql() = {base};
        grid->SQLIniziale = query.sql();
        grid->setSorgenteDati(&query);
        query.open();
    }

    // Opens the search dialog on column `colonna`; `handler` plays the user.
    void search(int colonna, std::function<void(TRZEVAzazForm&)> handler)
    {
        grid->setSelectedIndex(colonna);
        // The handler is queued before the dialog opens because the dialog is modal and runs it
        // while it is shown.
        script.expectModal(QStringLiteral("TRZEVAzazForm"),
                           [handler](ui::Form& form) { handler(static_cast<TRZEVAzazForm&>(form)); });
        grid->RicercaCampoCorrente();
    }

    // Emits the timer's timeout at once, so the pending search runs without the 1000 ms wait.
    void tick() { QMetaObject::invokeMethod(grid->timerRicerca(), "timeout"); }

    int rows()
    {
        // Fetches every row first so that recordCount is the whole result.
        query.fetchAll();
        return query.recordCount();
    }

    const QString base = QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE FROM VRUNPNOTA");
    int inizi = 0;
    int fini = 0;
};

TEST_F(Search, TypingSearchesOncePerPauseAndAnEmptyTextShowsAll)
{
    int opens = 0;
    // Counts each reopening of the query, that is, each search actually run.
    QObject::connect(&query, &db::DataSet::opened, [&] { ++opens; });
    search(3, [&](TRZEVAzazForm& dialogo) {
        EXPECT_EQ(dialogo.caption(), QStringLiteral("Ricerca su DESCRIZIONE"));
        // A text field offers three search types; the numeric field in the second dialog offers
        // two.
        EXPECT_EQ(dialogo.EditTipoRicerca->items().size(), 3);
        EXPECT_TRUE(dialogo.EditGenerica->isEnabled());
        dialogo.EditTipoRicerca->setItemIndex(grid::kIniziaCon);
        dialogo.EditStringa->setText(QStringLiteral("l'"));
        // Two changes in a row only restart the pause timer.
        dialogo.EditStringa->setText(QStringLiteral("l'acq"));
        EXPECT_EQ(opens, 0) << "nothing before the pause";
        EXPECT_TRUE(grid->timerRicerca()->isActive());
        EXPECT_EQ(grid->timerRicerca()->interval(), 1000);
        tick();
        EXPECT_EQ(opens, 1) << "one search for two changes";
        EXPECT_FALSE(grid->timerRicerca()->isActive());
        // With no sort chosen in the dialog, the result is ordered ascending on the searched
        // column, upper-cased like the condition.
        EXPECT_EQ(query.sql(), (QStringList{base, QStringLiteral("WHERE(UPPER(VRUNPNOTA.DESCRIZIONE) LIKE 'L´ACQ%')"),
                                            QStringLiteral("ORDER BY UPPER(VRUNPNOTA.DESCRIZIONE)")}));
        EXPECT_EQ(rows(), 1) << "typed with an apostrophe, stored with the acute accent";
        EXPECT_EQ(query.field(3)->asString(), QStringLiteral("l´acqua"));

        // Emptying the box and letting the pause run puts the base query back with no condition.
        dialogo.EditStringa->clear();
        tick();
        EXPECT_EQ(query.sql(), QStringList{base});
        EXPECT_EQ(rows(), 3);
        EXPECT_TRUE(grid->CondizioneRicerca.isEmpty()) << "an emptied box is no search, for the host's reopenings too";
        dialogo.EditStringa->setText(QStringLiteral("PRI"));
        // Return runs the search at once, stops the timer and raises the end event while the
        // dialog is still open.
        QTest::keyClick(dialogo.EditStringa, Qt::Key_Return);
        EXPECT_FALSE(grid->timerRicerca()->isActive());
        EXPECT_EQ(fini, 1) << "Enter ends the search";
    });
    EXPECT_EQ(inizi, 1);
    // The end event has been raised twice: once on Return and once more by the time the dialog has
    // closed.
    EXPECT_EQ(fini, 2);
    // The last search stays applied after the dialog closes: only ID 1 matches PRI.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(query.field(0)->asInteger(), 1);
    EXPECT_FALSE(grid->dialogoRicercaAperto);
    EXPECT_TRUE(grid->campoRicerca.isEmpty());
    // Closing the dialog leaves its options in the settings table as one row, and the next dialog
    // reads them back.
    EXPECT_EQ(host.archive().rows(QStringLiteral("SELECT Info3, Info1, Info4 FROM STOPOS1 WHERE CodiceSituazione=4")),
              (QList<QVariantList>{{2, 1, 1}}));

    // The options come back; a numeric field offers two types, and the
    // stored third one becomes the first.
    search(0, [&](TRZEVAzazForm& dialogo) {
        // The stored type index 2 has no entry among a numeric field's two types, so the first
        // type is selected.
        EXPECT_EQ(dialogo.EditTipoRicerca->items(), (QStringList{QStringLiteral(">="), QStringLiteral("LIKE %%")}));
        EXPECT_EQ(dialogo.EditTipoRicerca->columns(), 2);
        EXPECT_EQ(dialogo.EditTipoRicerca->itemIndex(), 0);
        dialogo.EditOrdinamento->setItemIndex(grid::kDecrescente);
        dialogo.EditStringa->setText(QStringLiteral("2"));
        tick();
        EXPECT_EQ(query.sql().mid(1), (QStringList{QStringLiteral("WHERE(VRUNPNOTA.ID >= '2')"),
                                                   QStringLiteral("ORDER BY VRUNPNOTA.ID DESC")}));
        // Escape takes the condition away as well as closing the dialog.
        QTest::keyClick(dialogo.EditStringa, Qt::Key_Escape);
        EXPECT_EQ(query.sql(), QStringList{base}) << "Escape removes the search";
        EXPECT_TRUE(grid->CondizioneRicerca.isEmpty());
    });
    EXPECT_EQ(rows(), 3);
}

TEST_F(Search, DatesWithOneAndTwoBounds)
{
    search(2, [&](TRZEVAzazForm& dialogo) {
        // A date field shows both date boxes and the label between them, and hides the search type
        // choice.
        EXPECT_FALSE(dialogo.EditData1->isHidden());
        EXPECT_FALSE(dialogo.EditData2->isHidden());
        EXPECT_FALSE(dialogo.Label2->isHidden());
        EXPECT_TRUE(dialogo.EditTipoRicerca->isHidden());
        EXPECT_EQ(dialogo.Label1->text(), QStringLiteral("Inserisci una data compresa tra:"));
        // The date is typed day first and written to SQL month first, so 02/03/2024 becomes
        // '03/02/2024'.
        dialogo.EditData1->setText(QStringLiteral("02/03/2024"));
        dialogo.EditOrdinamento->setItemIndex(grid::kCrescente);
        QTest::keyClick(dialogo.EditData1, Qt::Key_Return);
    });
    EXPECT_EQ(query.sql().mid(1), (QStringList{QStringLiteral("WHERE(VRUNPNOTA.DATA >= '03/02/2024')"),
                                               QStringLiteral("ORDER BY VRUNPNOTA.DATA")}));
    // Two rows fall on or after 2 March 2024, among them the added row of 1 April.
    EXPECT_EQ(rows(), 2);

    search(2, [&](TRZEVAzazForm& dialogo) {
        dialogo.EditData1->setText(QStringLiteral("02/03/2024"));
        // A second bound adds a <= condition joined with AND.
        dialogo.EditData2->setText(QStringLiteral("31/03/2024"));
        QTest::keyClick(dialogo.EditData2, Qt::Key_Return);
    });
    EXPECT_EQ(query.sql()[1], QStringLiteral("WHERE(VRUNPNOTA.DATA >= '03/02/2024')AND(VRUNPNOTA.DATA <= '03/31/2024')"));
    EXPECT_EQ(rows(), 1);

    // A half-typed date searches nothing; an emptied one shows every row.
    search(2, [&](TRZEVAzazForm& dialogo) {
        // An incomplete date runs no search, so the result stays as the previous search left it.
        dialogo.EditData1->setText(QStringLiteral("02/03"));
        QTest::keyClick(dialogo.EditData1, Qt::Key_Return);
    });
    EXPECT_EQ(rows(), 1);
    search(2, [&](TRZEVAzazForm& dialogo) {
        // An emptied first date removes the condition and shows every row again.
        dialogo.EditData1->clear();
        QTest::keyClick(dialogo.EditData1, Qt::Key_Return);
    });
    EXPECT_EQ(query.sql(), QStringList{base});
    EXPECT_EQ(rows(), 3);
}

TEST_F(Search, BaseWithWhereAndTheGridsOwnTwoKeySort)
{
    // The grid's own sort is set to two keys and stored with SalvaAspettoGriglia before the dialog
    // opens.
    grid->ordinamento().modo = grid::ModoOrdinamento::Multiplo;
    grid->ordinamento().chiavi = {{QStringLiteral("CONTO"), QStringLiteral("VRUNPNOTA.CONTO"), 1, grid::kAscending},
                                  {QStringLiteral("ID"), QStringLiteral("VRUNPNOTA.ID"), 0, grid::kDescending}};
    grid->SalvaAspettoGriglia();
    // A base with a WHERE makes the search condition open with AND; `mid(2)` below skips both base
    // lines.
    grid->SQLIniziale = {base, QStringLiteral("WHERE ID > 0")};
    search(1, [&](TRZEVAzazForm& dialogo) {
        // Choosing the grid's order keeps its two keys. With upper unchecked, neither the
        // condition nor the order uses UPPER.
        dialogo.EditOrdinamento->setItemIndex(grid::kOrdineGriglia);
        dialogo.EditUpper->setChecked(false);
        dialogo.EditStringa->setText(QStringLiteral("CASSA"));
        tick();
    });
    EXPECT_EQ(query.sql().mid(2), (QStringList{QStringLiteral("AND(VRUNPNOTA.CONTO >= 'CASSA')"),
                                               QStringLiteral("ORDER BY VRUNPNOTA.CONTO"),
                                               QStringLiteral(",VRUNPNOTA.ID DESC")}));
    QList<int> ids;
    for (query.first(); !query.eof(); query.next())
        ids << query.field(0)->asInteger();
    // CONTO >= 'CASSA' leaves out ID 3, which is under BANCA. The rest are ordered by CONTO and
    // then by ID descending.
    EXPECT_EQ(ids, (QList<int>{2, 1}));
}

TEST_F(Search, AllColumnsAndCancel)
{
    search(3, [&](TRZEVAzazForm& dialogo) {
        // The all-column mode renames the dialog, enables the run button, disables the upper flag
        // and stops typing from arming the timer.
        dialogo.EditGenerica->setChecked(true);
        EXPECT_EQ(dialogo.caption(), QStringLiteral("Ricerca su TUTTI i campi"));
        EXPECT_TRUE(dialogo.ButtonEsegui->isEnabled());
        EXPECT_FALSE(dialogo.EditUpper->isEnabled());
        dialogo.EditStringa->setText(QStringLiteral("banca"));
        EXPECT_FALSE(grid->timerRicerca()->isActive()) << "typing no longer searches";
        dialogo.ButtonEsegui->click();
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(query.field(0)->asInteger(), 3);
        // Going back to one column restores the caption and disables the run button again.
        dialogo.EditGenerica->setChecked(false);
        EXPECT_EQ(dialogo.caption(), QStringLiteral("Ricerca su DESCRIZIONE"));
        EXPECT_FALSE(dialogo.ButtonEsegui->isEnabled());
    });
    EXPECT_EQ(inizi, 2);
    // The four fields are the ones of the base's SELECT list.
    EXPECT_EQ(query.sql().size(), 7) << "base, WHERE(, four fields, )";

    // Cancelling raises another start event but no end event. It restores the base and orders by
    // the first column.
    grid->AnnullaRicerca();
    EXPECT_EQ(inizi, 3);
    EXPECT_EQ(fini, 2);
    EXPECT_EQ(query.sql().first(), base);
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY VRUNPNOTA.ID"));
    EXPECT_EQ(rows(), 3);
}

TEST_F(Search, NonIndexedColumnOfALargeTableIsRefusedBetweenBothEvents)
{
    // On a large table, only the listed indexed columns may be searched, and DESCRIZIONE at column
    // 3 is not one of them.
    grid->TabellaPiccola = false;
    grid->CampiIndicizzati = QStringLiteral("ID");
    grid->setSelectedIndex(3);
    script.expectMessage(grid::kMessaggioNonIndicizzato);
    grid->RicercaCampoCorrente();
    // The refusal still raises one start event and one end event.
    EXPECT_EQ(inizi, 1);
    EXPECT_EQ(fini, 1);
    // No queued expectation is left over, so no dialog was opened after the message.
    EXPECT_EQ(script.pending(), 0);
}

// A search on memory data with one text field and three names.
class SearchMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One string field, 10 characters long, holding rosa, Rovo and mirto.
        memory.fieldDefs() = {{QStringLiteral("NOME"), db::FieldType::String, 10}};
        memory.open();
        for (const char* nome : {"rosa", "Rovo", "mirto"}) {
            memory.append();
            memory.field(0)->setAsString(QLatin1String(nome));
            memory.post();
        }
        source.setDataSet(&memory);
    }

    void bind(grid::TZEVAzaz& grid)
    {
        // The grid is given the memory data both as its data source and as the search's data set.
        grid.setDataSource(&source);
        grid.setSorgenteDati(&memory);
    }

    ui::testing::Script script;
    db::MemoryData memory;
    ui::DataSource source;
};

TEST_F(SearchMemory, RecordFilterAndAnEmptyTextRemovesIt)
{
    grid::TZEVAzaz grid;
    bind(grid);
    script.expectModal(QStringLiteral("TRZEVAzazForm"), [&](ui::Form& form) {
        auto& dialogo = static_cast<TRZEVAzazForm&>(form);
        // The all-column search is not offered on memory data.
        EXPECT_FALSE(dialogo.EditGenerica->isEnabled());
        dialogo.EditTipoRicerca->setItemIndex(grid::kIniziaCon);
        dialogo.EditOrdinamento->setItemIndex(grid::kDecrescente);
        dialogo.EditStringa->setText(QStringLiteral("ro")); // no settings database: the timer is off
        // On memory data the search is a record filter. Begins-with "ro" matches rosa and Rovo
        // whatever their case, and the descending order puts Rovo first.
        EXPECT_EQ(memory.recordCount(), 2);
        EXPECT_EQ(memory.field(0)->asString(), QStringLiteral("Rovo"));
        dialogo.EditStringa->clear();
        // An emptied box removes the filter entirely rather than filtering with an empty text.
        EXPECT_FALSE(memory.filtered());
        dialogo.EditStringa->setText(QStringLiteral("ro"));
    });
    grid.RicercaCampoCorrente();
    EXPECT_EQ(memory.recordCount(), 2) << "the filter outlives the dialog";
    // Cancelling removes the filter and all three records show again.
    grid.AnnullaRicerca();
    EXPECT_EQ(memory.recordCount(), 3);
}

} // namespace

// --- searches that go wrong ------------------------------------------------------------------

TEST_F(Search, AFailingSettingsWriteStillEndsTheSearch)
{
    auto archive = host.archive();
    // A trigger makes every insert or update of the settings table fail, so storing the dialog's
    // options raises an error.
    archive.execute(QStringLiteral("CREATE EXCEPTION SCRITTURA_NEGATA 'scrittura negata'"));
    archive.execute(QStringLiteral("CREATE TRIGGER STOPOS1_NEGA FOR STOPOS1 BEFORE INSERT OR UPDATE AS "
                                   "BEGIN EXCEPTION SCRITTURA_NEGATA; END"));
    grid->setSelectedIndex(3);
    script.expectModal(QStringLiteral("TRZEVAzazForm"), [](ui::Form& form) {
        static_cast<TRZEVAzazForm&>(form).EditStringa->setText(QStringLiteral("pri"));
    });
    script.expectMessageContaining(QStringLiteral("scrittura negata"), ui::MessageKind::Error);
    // Through the menu, as a user starts it: the handler's guard shows the error.
    grid->itemRicercaCampo()->trigger();
    EXPECT_EQ(inizi, 1);
    EXPECT_EQ(fini, 1) << "the end event follows the start event whatever failed";
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(Search, AConditionTheDatabaseRefusesIsDropped)
{
    grid->setSelectedIndex(0);
    script.expectModal(QStringLiteral("TRZEVAzazForm"), [](ui::Form& form) {
        auto& dialogo = static_cast<TRZEVAzazForm&>(form);
        // The comma makes a value that the database refuses for the numeric ID column; the error
        // message quotes it.
        dialogo.EditStringa->setText(QStringLiteral("12,5"));
        QTest::keyClick(dialogo.EditStringa, Qt::Key_Return);
    });
    script.expectMessageContaining(QStringLiteral("12,5"), ui::MessageKind::Error);
    grid->itemRicercaCampo()->trigger();
    // The refused condition is cleared and the query is reopened without it.
    EXPECT_TRUE(grid->CondizioneRicerca.isEmpty());
    EXPECT_TRUE(query.active()) << "the rows come back without the refused condition";
    EXPECT_EQ(rows(), 3);
    // The host's next reopening (another account) no longer meets it.
    query.close();
    // Reopens the query the way the host does, from SQLIniziale plus the stored layout, and checks
    // that the dropped condition does not come back.
    query.sql() = grid->SQLIniziale;
    grid->CaricaAspettoGriglia();
    query.open();
    EXPECT_EQ(rows(), 3);
    EXPECT_GE(fini, inizi) << "every start has its end (Enter adds one)";
}

TEST_F(Search, AllColumnsFindAccentedText)
{
    host.archive().execute(QStringLiteral(
        "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) VALUES (4, 'CASSA', '2024-05-01', 'Caffè al bar', 2)"));
    // The query reads through the fixture's transaction, so the insert is committed before it
    // reopens.
    transaction.commit(); // a snapshot that sees the new movement
    query.sql() = {base};
    query.open();
    search(3, [&](TRZEVAzazForm& dialogo) {
        dialogo.EditGenerica->setChecked(true);
        // The accented text is matched through the UTF-8 casts shown in the OrderLines test.
        dialogo.EditStringa->setText(QStringLiteral("caffè"));
        dialogo.ButtonEsegui->click();
    });
    ASSERT_TRUE(query.active());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(query.field(0)->asInteger(), 4);
}

TEST_F(SearchMemory, AGridDestroyedWhileFilteredLeavesNoFilterBehind)
{
    {
        // The grid lives only in this block and is destroyed while its filter is still on the data
        // set.
        grid::TZEVAzaz grid;
        bind(grid);
        script.expectModal(QStringLiteral("TRZEVAzazForm"), [&](ui::Form& form) {
            auto& dialogo = static_cast<TRZEVAzazForm&>(form);
            dialogo.EditTipoRicerca->setItemIndex(grid::kIniziaCon);
            dialogo.EditStringa->setText(QStringLiteral("ro"));
        });
        grid.RicercaCampoCorrente();
        ASSERT_EQ(memory.recordCount(), 2);
    }
    // The data set no longer calls into the dead grid (AddressSanitizer and
    // valgrind see the read); every record shows again.
    EXPECT_FALSE(memory.onFilterRecord);
    memory.append();
    memory.field(0)->setAsString(QStringLiteral("romice"));
    memory.post();
    // A record added afterwards is not filtered out on refilter, so all four records show.
    memory.refilter();
    EXPECT_EQ(memory.recordCount(), 4);
}
