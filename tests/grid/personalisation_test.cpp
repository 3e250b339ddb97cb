/*
 * Tests the personalisation dialog TPZEVAzazForm, opened from the grid's Personalizza Griglia
 * item; the AvKVXGrForm confirmation it uses; and AzzeraAspetto, which deletes a stored layout and
 * stores the one on screen as the new base. Scripted modal handlers drive each dialog while the
 * trigger call is inside it. Results are checked in STOASP1 with plain SQL, and the rows of two
 * other identities, with their record versions, are compared before and after to show that only
 * the grid's identity was written. saveOnCloseLikeTheHost reproduces the host saving on close, a
 * save that a reset must not trigger.
 */
#include "grid_fixture.h"

#include "db/edit_aborted.h"
#include "grid/avkvxgr_form.h"
#include "grid/layout_reset.h"
#include "grid/pzevazaz_form.h"
#include "support/other_session.h"
#include "ui/guard.h"
#include "ui/color_dialog.h"
#include "ui/dataset_model.h"
#include "ui/db_grid.h"

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSet>

using grid::TPZEVAzazForm;

namespace {

// Matches the fixture's grid identity; it selects the grid's own rows and, negated, the rows that
// must stay untouched.
const QString kIdentita = QStringLiteral("CodiceSituazione=4 AND CodiceUtente=1 AND CodiceProgetto=508");

// The row of the dialog's grid that holds a field's layout.
int rigaDi(TPZEVAzazForm& form, const QString& campo)
{
    // fetchAll first so that recordCount and valueAt see every row; stored names are trimmed
    // before comparing, and -1 means the field has no row.
    form.IBQuery1.fetchAll();
    const int nomeCampo = form.IBQuery1.fieldByName(QStringLiteral("NomeCampo"))->fieldNo();
    for (int r = 0; r < form.IBQuery1.recordCount(); ++r)
        if (form.IBQuery1.valueAt(r, nomeCampo).toString().trimmed() == campo)
            return r;
    return -1;
}

// The row comes from rigaDi and the model column from the field's index in the dialog's query.
QModelIndex cella(TPZEVAzazForm& form, const QString& campo, const QString& colonna)
{
    return form.DBGrid1->dataModel()->index(rigaDi(form, campo),
                                            form.IBQuery1.fieldByName(colonna)->index());
}

} // namespace

class Personalisation : public GridTest {
protected:
    void TearDown() override
    {
        query.beforeClose = nullptr; // it reaches the grid, which goes first
        GridTest::TearDown();
    }

    // A customised layout of the journal grid, and rows of two other
    // identities that nothing here may touch.
    void addCustomLayout()
    {
        addLayoutRow(QStringLiteral("ID"), 0, 40, QStringLiteral("N."));
        addLayoutRow(QStringLiteral("CONTO"), 1, 70, QStringLiteral("Conto"), 0x00FF0000);
        addLayoutRow(QStringLiteral("DATA"), 2, 90, QStringLiteral("Data"));
        addLayoutRow(QStringLiteral("DESCRIZIONE"), 3, 200, QStringLiteral("Descrizione"));
        addOtherIdentities();
    }

    void addOtherIdentities()
    {
        auto archive = host.archive();
        // Identity 3/1/508 differs only in situation and 4/2/508 only in user, so only a filter on
        // all three codes leaves them alone; each gets four rows F0 to F3 with width 55 and colour
        // 255.
        for (const char* identita : {"3, 1, 508", "4, 2, 508"})
            for (int pos = 0; pos < 4; ++pos)
                archive.execute(QStringLiteral("INSERT INTO STOASP1 (CodiceSituazione, CodiceUtente, CodiceProgetto, Origine, "
                                               "NomeCampo, NomeColonna, Posizione, Larghezza, ColoreColonna, Visibile) "
                                               "VALUES (%1, 'X.F%2', 'F%2', 'Altro %2', %2, 55, 255, 1)")
                                    .arg(QLatin1String(identita))
                                    .arg(pos));
    }

    QList<QVariantList> otherRows()
    {
        // The record version is selected too, so equal results prove the rows were not even
        // rewritten with the same values.
        return host.archive().rows(QStringLiteral("SELECT CodiceSituazione, CodiceUtente, NomeCampo, NomeColonna, "
                                                  "Posizione, Larghezza, ColoreColonna, Visibile, RDB$RECORD_VERSION "
                                                  "FROM STOASP1 WHERE NOT (%1) ORDER BY 1, 2, 5")
                                       .arg(kIdentita));
    }

    QList<QVariantList> storedRows()
    {
        // Columns used by the tests: 0 field, 1 caption, 2 colour, 3 Visibile, 4 width, 5 record
        // version; in the custom layout, rows come in position order ID, CONTO, DATA, DESCRIZIONE.
        return host.archive().rows(QStringLiteral("SELECT NomeCampo, NomeColonna, ColoreColonna, Visibile, Larghezza, "
                                                  "RDB$RECORD_VERSION FROM STOASP1 WHERE %1 ORDER BY Posizione")
                                       .arg(kIdentita));
    }

    // The host's rule: the layout is saved before the journal closes,
    // except while a stored layout is being deleted.
    void saveOnCloseLikeTheHost()
    {
        // Counts every close; it saves only while the query is still active and no reset is
        // running, and counts a close made during a reset instead of saving.
        query.beforeClose = [this](db::DataSet&) {
            ++closes;
            if (query.active() && !grid->AzzeramentoAspetto)
                grid->SalvaAspettoGriglia();
            else if (grid->AzzeramentoAspetto)
                ++closesDuringReset;
        };
    }

    int closes = 0;
    int closesDuringReset = 0;
};

TEST_F(Personalisation, EditsInTheDialogAreCommittedAndShownByTheGrid)
{
    addCustomLayout();
    openJournal();
    const QList<QVariantList> others = otherRows();
    ASSERT_EQ(grid->findColumn(QStringLiteral("CONTO"))->color(), 0x00FF0000);
    // The dialog must take the grid's font, so a font unlike the default is set first.
    grid->setFont(QFont(QStringLiteral("Monospace"), 13));

    // The colour dialog answers red 0x12, green 0x34, blue 0x56 whatever colour it starts from;
    // the stored value is 0x00563412, with red in the low byte.
    ui::testing::ColorDialogAnswer colours([](const QColor&) { return QColor(0x12, 0x34, 0x56); });
    script.expectModal(QStringLiteral("TPZEVAzazForm"), [&](ui::Form& f) {
        auto& form = static_cast<TPZEVAzazForm&>(f);
        EXPECT_EQ(form.caption(), QStringLiteral("Personalizzazione Griglia"));
        EXPECT_EQ(form.font(), grid->font());
        ui::DataSetModel* model = form.DBGrid1->dataModel();
        EXPECT_EQ(model->rowCount(), 4);
        // The position column is hidden and the field name cannot be edited, while captions can.
        EXPECT_FALSE(form.DBGrid1->findColumn(QStringLiteral("Posizione"))->visible());
        EXPECT_FALSE(model->flags(cella(form, QStringLiteral("ID"), QStringLiteral("NomeCampo"))) & Qt::ItemIsEditable);
        EXPECT_TRUE(model->flags(cella(form, QStringLiteral("ID"), QStringLiteral("NomeColonna"))) & Qt::ItemIsEditable);

        // Each edit moves to another row, which posts the one before.
        EXPECT_TRUE(model->setData(cella(form, QStringLiteral("DESCRIZIONE"), QStringLiteral("NomeColonna")),
                                   QStringLiteral("Descrizione dell'operazione")));
        EXPECT_TRUE(model->setData(cella(form, QStringLiteral("ID"), QStringLiteral("Visibile")), QStringLiteral("0")));
        EXPECT_TRUE(model->setData(cella(form, QStringLiteral("CONTO"), QStringLiteral("ColoreColonna")), QStringLiteral("0")));
        // SpeedButton1 colours the current row, so the cursor is placed on DATA first.
        ASSERT_TRUE(form.IBQuery1.locate(QStringLiteral("NomeCampo"), {QStringLiteral("DATA")}));
        form.SpeedButton1->click();
        EXPECT_EQ(colours.calls(), 1);
        // The last edit is still pending: "Ch&iudi" posts and commits it.
        EXPECT_EQ(form.IBQuery1.state(), db::DataSet::State::Edit);
        form.ButtonChiudi->click();
    });
    // trigger opens the dialog modally, and the script's handler above runs inside that call.
    grid->itemPersonalizza()->trigger();
    EXPECT_EQ(script.pending(), 0);

    const QList<QVariantList> rows = storedRows();
    ASSERT_EQ(rows.size(), 4) << "Visibile 0 keeps the row";
    // By position: ID hidden, CONTO's colour cleared to 0, DATA given the picked colour,
    // DESCRIZIONE the new caption.
    EXPECT_EQ(rows[0][3].toInt(), 0);
    EXPECT_EQ(rows[1][2].toLongLong(), 0);
    EXPECT_EQ(rows[2][2].toLongLong(), 0x00563412);
    EXPECT_EQ(rows[3][1].toString(), QStringLiteral("Descrizione dell'operazione"));
    EXPECT_EQ(otherRows(), others) << "only the grid's own rows are updated";

    // After the dialog the grid shows the committed rows, and hiding ID kept it among the four
    // columns.
    EXPECT_FALSE(grid->findColumn(QStringLiteral("ID"))->visible());
    EXPECT_FALSE(grid->findColumn(QStringLiteral("CONTO"))->colorAssigned()) << "a 0 colour goes back to the default";
    EXPECT_EQ(grid->findColumn(QStringLiteral("DATA"))->color(), 0x00563412);
    EXPECT_EQ(grid->findColumn(QStringLiteral("DESCRIZIONE"))->title(), QStringLiteral("Descrizione dell'operazione"));
    EXPECT_EQ(grid->columnCount(), 4);
}

TEST_F(Personalisation, ColourCellsShowTheirColourAndNoText)
{
    addCustomLayout();
    openJournal();
    // The dialog is built directly and shown so its grid paints; its arguments are the layout
    // table and the journal grid's identity.
    TPZEVAzazForm form(nullptr, QStringLiteral("STOASP1"), 508, 1, 4, &database);
    form.show();

    const struct {
        const char* campo;
        QColor expected;
    } cases[] = {
        {"CONTO", QColor(0x00, 0x00, 0xFF)},                           // 0x00FF0000: blue in the high byte
        {"DATA", ui::colorFromWindows(ui::clWindow)},                  // 0: the window colour
    };
    for (const auto& c : cases) {
        // scrollTo brings the cell into view so that visualRect is not empty.
        const QModelIndex index = cella(form, QLatin1String(c.campo), QStringLiteral("ColoreColonna"));
        form.DBGrid1->scrollTo(index);
        const QImage image = form.DBGrid1->viewport()->grab().toImage();
        // grab returns device pixels, so logical cell coordinates are multiplied by the device
        // pixel ratio before sampling.
        const qreal scale = image.devicePixelRatio();
        const QRect rect = form.DBGrid1->visualRect(index);
        ASSERT_FALSE(rect.isEmpty()) << c.campo;
        QSet<QRgb> seen;
        // Staying two pixels inside each edge keeps the cell's border and grid lines out of the
        // sample.
        const QRect inside = rect.adjusted(2, 2, -2, -2);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                seen << image.pixel(int(x * scale), int(y * scale));
        // A single colour in the set means nothing was drawn over the fill.
        EXPECT_EQ(seen, QSet<QRgb>{c.expected.rgb()}) << c.campo << ": one flat colour, no digits";
    }
}

TEST_F(Personalisation, AvvisoAnswersWithScelta)
{
    const struct {
        const char* button;
        int scelta;
        ui::ModalResult result;
    } cases[] = {{"ButtonOk", 1, ui::mrOk}, {"ButtonCancel", 2, ui::mrCancel}, {nullptr, 2, ui::mrCancel}};
    for (const auto& c : cases) {
        // A fresh form for each case: Scelta starts at 2, only ButtonOk turns it into 1, and
        // Cancel or the close box give mrCancel with 2.
        grid::TAvKVXGrForm avviso;
        EXPECT_EQ(avviso.Scelta, 2);
        script.expectModal(QStringLiteral("AvKVXGrForm"), [&](ui::Form& form) {
            if (c.button)
                form.findChild<QPushButton*>(QLatin1String(c.button))->click();
            else
                form.close();
        });
        EXPECT_EQ(avviso.ShowModal(), c.result) << (c.button ? c.button : "closed");
        EXPECT_EQ(avviso.Scelta, c.scelta) << (c.button ? c.button : "closed");
    }
}

TEST_F(Personalisation, AspettoBaseConfirmedDeletesTheLayoutAndStoresTheBaseOne)
{
    addCustomLayout();
    saveOnCloseLikeTheHost();
    openJournal();
    const QList<QVariantList> others = otherRows();
    // A search condition is set so the test can show that the reset drops it and reopens the
    // journal unfiltered.
    grid->CondizioneRicerca = QStringLiteral("WHERE (ID=1)");

    script.expectModal(QStringLiteral("TPZEVAzazForm"), [&](ui::Form& f) {
        auto& form = static_cast<TPZEVAzazForm&>(f);
        // An edit not yet posted: the deletion discards it.
        ASSERT_TRUE(form.DBGrid1->dataModel()->setData(cella(form, QStringLiteral("ID"), QStringLiteral("NomeColonna")),
                                                       QStringLiteral("Mai salvato")));
        // The confirmation opens from inside the dialog when ButtonAspettoBase is clicked, so its
        // expectation is set here, and Ok confirms the reset.
        script.expectModal(QStringLiteral("AvKVXGrForm"), [](ui::Form& avviso) {
            EXPECT_EQ(avviso.caption(), QStringLiteral("Avviso"));
            avviso.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        });
        form.ButtonAspettoBase->click();

        // After the reset the flag is off again; the one close during it saw the flag set, so the
        // host rule did not save the old layout over the deletion.
        EXPECT_FALSE(grid->AzzeramentoAspetto);
        EXPECT_EQ(closesDuringReset, 1) << "the journal closed while the reset was under way";
        // The dialog shows the fresh base rows.
        EXPECT_TRUE(form.IBQuery1.active());
        EXPECT_EQ(form.DBGrid1->dataModel()->rowCount(), 4);
        EXPECT_EQ(form.DBGrid1->dataModel()->data(cella(form, QStringLiteral("DESCRIZIONE"), QStringLiteral("NomeColonna"))),
                  QStringLiteral("DESCRIZIONE"));
        form.ButtonChiudi->click();
    });
    grid->itemPersonalizza()->trigger();
    EXPECT_EQ(script.pending(), 0);

    const QList<QVariantList> rows = storedRows();
    ASSERT_EQ(rows.size(), 4);
    const QStringList campi = {QStringLiteral("ID"), QStringLiteral("CONTO"), QStringLiteral("DATA"), QStringLiteral("DESCRIZIONE")};
    // Every base row has its field name as caption, colour 0, Visibile 1 and the width shown on
    // screen; the grid's columns lose their custom titles and colours too.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i][0].toString(), campi[i]);
        EXPECT_EQ(rows[i][1].toString(), campi[i]) << "the customised title is gone";
        EXPECT_EQ(rows[i][2].toLongLong(), 0);
        EXPECT_EQ(rows[i][3].toInt(), 1);
        EXPECT_EQ(rows[i][4].toInt(), grid->column(i)->width()) << "the layout on screen is the new base";
        EXPECT_EQ(grid->column(i)->title(), campi[i]);
        EXPECT_FALSE(grid->column(i)->colorAssigned());
    }
    // DESCRIZIONE was 200 wide in the custom layout, so a different width here shows the base
    // takes the reopened screen's widths, not the deleted rows'.
    EXPECT_NE(grid->column(3)->width(), 200);
    EXPECT_TRUE(grid->CondizioneRicerca.isEmpty()) << "the search is dropped with the layout";
    // fetchAll so that recordCount counts both movements.
    query.fetchAll();
    EXPECT_EQ(query.recordCount(), 2) << "and the reopened grid is no longer filtered";
    EXPECT_EQ(otherRows(), others);
}

TEST_F(Personalisation, AspettoBaseCancelledChangesNothing)
{
    addCustomLayout();
    saveOnCloseLikeTheHost();
    openJournal();
    const QList<QVariantList> before = storedRows();
    const QList<QVariantList> others = otherRows();

    script.expectModal(QStringLiteral("TPZEVAzazForm"), [&](ui::Form& f) {
        auto& form = static_cast<TPZEVAzazForm&>(f);
        // Cancel must leave the dialog's rows loaded and the journal neither closed nor rewritten.
        script.expectModal(QStringLiteral("AvKVXGrForm"), [](ui::Form& avviso) {
            avviso.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
        });
        form.ButtonAspettoBase->click();
        EXPECT_EQ(form.DBGrid1->dataModel()->rowCount(), 4);
        form.ButtonChiudi->click();
    });
    grid->itemPersonalizza()->trigger();
    EXPECT_EQ(script.pending(), 0);

    EXPECT_EQ(closes, 0) << "the journal was not reopened";
    EXPECT_EQ(storedRows(), before) << "same rows, same record versions";
    EXPECT_EQ(otherRows(), others);
    EXPECT_EQ(grid->findColumn(QStringLiteral("DESCRIZIONE"))->width(), 200);
    EXPECT_EQ(grid->findColumn(QStringLiteral("CONTO"))->title(), QStringLiteral("Conto"));
}

TEST_F(Personalisation, WithoutStoredRowsInsertsAreRefusedAndAspettoBaseStoresTheLayout)
{
    addOtherIdentities();
    openJournal();
    const QList<QVariantList> others = otherRows();
    // Built directly with the grid as parent; with no rows for this identity, its grid starts
    // empty.
    TPZEVAzazForm form(grid.get(), grid->TabellaAspettoGriglia, 508, 1, 4, &database);
    EXPECT_EQ(form.DBGrid1->dataModel()->rowCount(), 0);

    // No row to colour, and no way to add one.
    ui::testing::ColorDialogAnswer colours([](const QColor&) { return QColor(Qt::green); });
    // The colour button with no current row must pass without error.
    form.SpeedButton1->click();
    // Appending is refused with db::EditAborted, and the data set stays in Browse with no row
    // added.
    EXPECT_THROW(form.IBQuery1.append(), db::EditAborted);
    EXPECT_EQ(form.IBQuery1.state(), db::DataSet::State::Browse);
    EXPECT_TRUE(form.IBQuery1.isEmpty());

    // AzzeraAspetto asks for confirmation even when there is nothing to delete.
    script.expectModal(QStringLiteral("AvKVXGrForm"), [](ui::Form& avviso) {
        avviso.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    });
    // Called directly rather than through ButtonAspettoBase, with the grid and the dialog passed
    // in.
    grid::AzzeraAspetto(*grid, form);

    EXPECT_EQ(otherRows(), others) << "nothing else deleted";
    EXPECT_EQ(storedRows().size(), 4) << "the layout on screen is stored";
    EXPECT_EQ(form.DBGrid1->dataModel()->rowCount(), 4);
}

TEST_F(Personalisation, HostSavesOnCloseOnlyOutsideAReset)
{
    saveOnCloseLikeTheHost();
    openJournal();
    // Column 2 is DATA; the changed width gives a save something to store.
    grid->column(2)->setWidth(123);
    // While AzzeramentoAspetto is set, the host rule skips saving on close, so nothing reaches
    // STOASP1.
    grid->AzzeramentoAspetto = true;
    query.close();
    EXPECT_TRUE(storedRows().isEmpty());

    // The width is set again after reopening, because the reopen reloads the layout in
    // openJournal's beforeOpen.
    query.open();
    grid->column(2)->setWidth(123);
    grid->AzzeramentoAspetto = false;
    query.close();
    const QList<QVariantList> rows = storedRows();
    ASSERT_EQ(rows.size(), 4);
    // The row at position 2, DATA, holds the 123-pixel width from the normal close.
    EXPECT_EQ(rows[2][4].toInt(), 123);
}

TEST_F(Personalisation, TheCloseBoxKeepsWhatWasTyped)
{
    addCustomLayout();
    openJournal();
    script.expectModal(QStringLiteral("TPZEVAzazForm"), [&](ui::Form& f) {
        auto& form = static_cast<TPZEVAzazForm&>(f);
        ui::DataSetModel* model = form.DBGrid1->dataModel();
        EXPECT_TRUE(model->setData(cella(form, QStringLiteral("CONTO"), QStringLiteral("NomeColonna")), QStringLiteral("Conto cassa")));
        EXPECT_TRUE(model->setData(cella(form, QStringLiteral("DATA"), QStringLiteral("NomeColonna")), QStringLiteral("Giorno")));
        // CONTO's edit was posted when the cursor moved to DATA; DATA's edit is still pending.
        EXPECT_EQ(form.IBQuery1.state(), db::DataSet::State::Edit);
        form.close(); // the window's close box, not "Chiudi"
    });
    // Closing the window by its box must post and commit the pending edit, just as Chiudi does.
    grid->itemPersonalizza()->trigger();
    const QList<QVariantList> rows = storedRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Conto cassa")) << "posted before the close";
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("Giorno")) << "still pending at the close";
    EXPECT_EQ(grid->findColumn(QStringLiteral("DATA"))->title(), QStringLiteral("Giorno"));
}

TEST_F(Personalisation, ALayoutHeldByAnotherSessionIsToldAtOnce)
{
    addCustomLayout();
    openJournal();
    // The same user in another session, with a layout edit not yet committed.
    test_support::OtherSession altra(path);
    // The update holds the identity's rows locked until that session ends its transaction.
    altra.execute(QStringLiteral("UPDATE STOASP1 SET Larghezza=Larghezza+1 WHERE ") + kIdentita);

    // The changed width gives the grid layout rows to write, and they are the rows the other
    // session holds.
    grid->column(2)->setWidth(133);
    // The lock must come out as the kMessaggioBlocco warning.
    script.expectMessage(ui::kMessaggioBlocco, ui::MessageKind::Warning);
    QElapsedTimer clock;
    clock.start();
    grid->itemPersonalizza()->trigger();
    // The five-second bound tells an immediate refusal apart from a wait on the other session's
    // lock.
    EXPECT_LT(clock.elapsed(), 5000) << "no wait on the other session's lock";
    EXPECT_EQ(script.pending(), 0);
}
