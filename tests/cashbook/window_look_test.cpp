// How the two windows look on first opening, and what Qt's own dialogs say.
#include "cash_journal_fixture.h"

#include "cashbook/iniz_form.h"
#include "grid/zevazaz.h"

#include "os/format_settings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>

using cashbook::TInizForm;
using cashbook::TVrunPNotaForm;
using WindowLook = CashJournalTest;

TEST_F(WindowLook, TheJournalShowsItsAmountsWithoutScrollingAt1024Pixels)
{
    TVrunPNotaForm* form = apriCassa();
    ASSERT_NE(form, nullptr);
    // A width of 1024 is the screen width this test is about; the form is shown so that the grid
    // gets its real layout.
    form->resize(1024, 734);
    form->show();
    // Pending resize and layout events are handled here, so the column positions read below belong
    // to the shown window.
    QCoreApplication::processEvents();
    grid::TZEVAzaz* grid = form->GridPNota;
    ui::GridColumn* progressivo = grid->findColumn(QStringLiteral("PROGRESSIVO"));
    ASSERT_NE(progressivo, nullptr);
    // This is the right edge of PROGRESSIVO in viewport coordinates, found as its left position
    // plus its width. For example, a column starting at 900 and 100 wide ends at 1000, which must
    // not pass the viewport's width.
    const int destra = grid->columnViewportPosition(progressivo->index()) + grid->columnWidth(progressivo->index());
    EXPECT_LE(destra, grid->viewport()->width()) << "the balance column ends inside the grid";
    // Fitting the balance column must not squeeze the description below 30 average characters of
    // the grid's font.
    EXPECT_GE(grid->findColumn(QStringLiteral("DESCRIZIONE"))->width(), grid->fontMetrics().averageCharWidth() * 30)
        << "the description still reads well";
}

TEST_F(WindowLook, TheInitialSettingsWindowHasOnlyItsSystemMenuAndShowsBothItems)
{
    // A return of 0 means the settings window was shown. It is then found among the open windows
    // by its object name.
    ASSERT_EQ(ShowImpInizFormX(1, 1), 0);
    TInizForm* form = windows<TInizForm>(QStringLiteral("InizForm")).value(0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowSystemMenuHint);
    // Each radio item must be at least as wide as its size hint, so that its text is not cut.
    for (QRadioButton* item : {form->Item0, form->Item1})
        EXPECT_GE(item->width(), item->sizeHint().width()) << item->text().toStdString();
    const QRect gruppo = form->RadioGroupModoAperturaGriglia->geometry();
    EXPECT_LE(gruppo.right(), form->width()) << "the group fits the window";
}

TEST_F(WindowLook, QtsOwnDialogsSpeakItalian)
{
    // The settings window is shown first, so the module has started before its translations and
    // locale are checked.
    ASSERT_EQ(ShowImpInizFormX(1, 1), 0);
    // A translated string differs from its English source. This inequality proves a Qt translation
    // is loaded without fixing its exact wording.
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("Select Color"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // Whatever the machine's locale (the tests run in C), the dates of Qt's
    // own dialogs are Italian, and the module's own formats are untouched.
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("marzo"));
    EXPECT_EQ(QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat), QStringLiteral("05/03/26"));
    EXPECT_EQ(os::floatToText(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(os::dateToText(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    QFileDialog dialogo;
    // Qt's own widget dialog is forced, so its button box exists as a child widget to inspect.
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    const QDialogButtonBox* pulsanti = dialogo.findChild<QDialogButtonBox*>();
    ASSERT_NE(pulsanti, nullptr);
    EXPECT_EQ(pulsanti->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    const auto* impostazioni = windows<cashbook::TInizForm>(QStringLiteral("InizForm")).value(0);
    ASSERT_NE(impostazioni, nullptr);
    EXPECT_EQ(impostazioni->ButtonCancel->text(), QStringLiteral("Annulla"));
}
