// The small dialogs of the condition grid and the progress window, driven
// as the user drives them: typed text, buttons pressed, the close box.
#include "environment/edit_data.h"
#include "os/format_settings.h"
#include "query/edit_cond_form.h"
#include "query/orvdata_form.h"
#include "query/orvin1_form.h"
#include "query/range_form.h"
#include "query/stat_bar_form.h"
#include "ui/testing.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Exercises the query's small dialogs one at a time, with no archive. These are TRangeForm in
// Valore and Data modes, TOrvIn1Form and TOrvDataForm for a single value, TEditCondForm for a free
// condition, and the TStatBarForm progress window. A dialog test queues a handler on a Script and
// calls ShowModal. The handler finds controls by object name through controllo, scrivi and premi,
// types into them and presses buttons. After the dialog closes, the test checks Scelta and the
// modal result. A refusal's message is queued before OK and the dialog stays open. Closing without
// OK gives Scelta 2 and mrCancel. The last test checks each window's caption, size, centring, and
// whether its texts fit.
const QString kMessaggioRange = QStringLiteral("Impostare correttamente i valori del range");

// Looks the child up by object name and type, so a renamed or retyped control fails here with its
// name in the message.
template <typename T = QLineEdit>
T* controllo(ui::Form& form, const char* nome)
{
    T* trovato = form.findChild<T*>(QLatin1String(nome));
    EXPECT_TRUE(trovato) << nome;
    return trovato;
}

void scrivi(ui::Form& form, const char* nome, const QString& testo)
{
    controllo(form, nome)->setText(testo);
}

void premi(ui::Form& form, const char* nome)
{
    controllo<QPushButton>(form, nome)->click();
}

class ValueDialogs : public ::testing::Test {
protected:
    // Formats are set before each test, so that decimal commas, grouped thousands and day-first
    // dates parse as the cases expect.
    void SetUp() override { os::setModuleFormats(); }
};

struct CasoRange {
    const char* da;
    const char* a;
    bool accettato;
};

TEST_F(ValueDialogs, RangeOrderComparesNumbersAsNumbersAndTextAsText)
{
    // A pair is compared as numbers only when both sides parse. For example 9 .. 10 is accepted,
    // though as text 9 sorts after 1. For 9 .. 10a the second side is no number, so both compare
    // as text, where 9 is after 1 and the pair is refused.
    const CasoRange casi[] = {
        {"5", "5", true},          // equal bounds
        {"", "3", true},           // no start: no order to check
        {"7", "", true},           // no end
        {"9", "10", true},         // numbers, not characters
        {"10", "9", false},
        {"1,5", "10", true},       // the module's decimal comma
        {"9.000", "10.000", true}, // grouped thousands
        {"2.000,50", "2.000", false},
        {"-3", "-20", false},
        {"ROSSI", "VERDI", true},
        {"b", "a", false},
        {"9", "10a", false},       // one side is no number: compared as text
    };
    for (const CasoRange& caso : casi) {
        SCOPED_TRACE(std::string(caso.da) + " .. " + caso.a);
        // The rule is checked directly and then again through the dialog's OK, on a fresh dialog
        // for each case.
        EXPECT_EQ(query::ordineRangeValido(QLatin1String(caso.da), QLatin1String(caso.a)), caso.accettato);

        query::TRangeForm dialogo;
        dialogo.Modo = QStringLiteral("Valore");
        ui::testing::Script script;
        script.expectModal(QStringLiteral("TRangeForm"), [&](ui::Form& form) {
            scrivi(form, "Edit1", QLatin1String(caso.da));
            scrivi(form, "Edit2", QLatin1String(caso.a));
            if (!caso.accettato)
                script.expectMessage(kMessaggioRange);
            premi(form, "OKBtn");
            // A refused range keeps the dialog and what was typed.
            EXPECT_EQ(form.isVisible(), !caso.accettato);
            // While the dialog is open, Scelta is 0 after a refused OK and 1 after an accepted
            // one.
            EXPECT_EQ(dialogo.Scelta, caso.accettato ? 1 : 0);
        });
        // A refused case's handler returns with the dialog still open, and ShowModal then gives
        // mrCancel with Scelta 2.
        EXPECT_EQ(dialogo.ShowModal(), caso.accettato ? ui::mrOk : ui::mrCancel);
        EXPECT_EQ(dialogo.Scelta, caso.accettato ? 1 : 2);
        // The typed bounds survive both outcomes, so the caller can read them after an accepted
        // OK.
        EXPECT_EQ(dialogo.Edit1->text(), QLatin1String(caso.da));
        EXPECT_EQ(dialogo.Edit2->text(), QLatin1String(caso.a));
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(ValueDialogs, RefusedRangeCanBeCorrectedInTheSameDialog)
{
    query::TRangeForm dialogo;
    dialogo.Modo = QStringLiteral("Valore");
    ui::testing::Script script;
    script.expectModal(QStringLiteral("RangeForm"), [&](ui::Form& form) {
        // Valore mode starts in Edit1 and hides both date edits.
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit1);
        EXPECT_TRUE(dialogo.Edit1->isVisible());
        EXPECT_FALSE(dialogo.EditData1->isVisible());
        EXPECT_FALSE(dialogo.EditData2->isVisible());
        scrivi(form, "Edit1", QStringLiteral("20"));
        scrivi(form, "Edit2", QStringLiteral("10"));
        // The focus is put in Edit2 before OK, so the test can check that the focus returns to it
        // after the message.
        dialogo.Edit2->setFocus();
        script.expectMessage(kMessaggioRange);
        premi(form, "OKBtn");
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(dialogo.Scelta, 0);
        // The message box took the activation away and gives it back: the
        // user goes on in the edit they were correcting.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&dialogo);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit2);
        // The corrected end makes 20 .. 200 valid, so the second OK closes the dialog.
        scrivi(form, "Edit2", QStringLiteral("200"));
        premi(form, "OKBtn");
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(dialogo.ShowModal(), ui::mrOk);
    EXPECT_EQ(dialogo.Scelta, 1);
    EXPECT_EQ(dialogo.Edit1->text(), QStringLiteral("20"));
    EXPECT_EQ(dialogo.Edit2->text(), QStringLiteral("200"));
}

struct CasoDate {
    const char* descrizione;
    const char* data1;
    const char* data2;
    bool accettato;
    const char* dopo1;
    const char* dopo2;
};

TEST_F(ValueDialogs, RangeDatesAreValidatedAndRewritten)
{
    // Valid dates are rewritten with two-digit day and month and a four-digit year. Empty edits
    // are allowed, and refusal rewrites only the valid side, leaving the invalid text as typed.
    const CasoDate casi[] = {
        {"only the start date", "1/2/2024", "", true, "01/02/2024", ""},
        {"only the end date, its year in two digits", "", "5/3/24", true, "", "05/03/CC24"},
        {"both dates", "01/02/2024", "29/2/2024", true, "01/02/2024", "29/02/2024"},
        {"no date at all", "", "", true, "", ""},
        {"an impossible day", "31/02/2024", "", false, "31/02/2024", ""},
        {"no date: the valid one is still rewritten", "1/2/2024", "domani", false, "01/02/2024", "domani"},
    };
    for (const CasoDate& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        query::TRangeForm dialogo;
        dialogo.Modo = QStringLiteral("Data");
        ui::testing::Script script;
        script.expectModal(QStringLiteral("RangeForm"), [&](ui::Form& form) {
            // Data mode starts in EditData1 and hides the plain value edits.
            EXPECT_EQ(QApplication::focusWidget(), dialogo.EditData1);
            EXPECT_FALSE(dialogo.Edit1->isVisible());
            EXPECT_TRUE(dialogo.EditData2->isVisible());
            scrivi(form, "EditData1", QLatin1String(caso.data1));
            scrivi(form, "EditData2", QLatin1String(caso.data2));
            if (!caso.accettato)
                script.expectMessage(kMessaggioRange);
            premi(form, "OKBtn");
        });
        EXPECT_EQ(dialogo.ShowModal(), caso.accettato ? ui::mrOk : ui::mrCancel);
        EXPECT_EQ(dialogo.Scelta, caso.accettato ? 1 : 2);
        EXPECT_EQ(dialogo.EditData1->text(), QLatin1String(caso.dopo1));
        // A two-digit year is taken in the current century, whatever today is.
        EXPECT_EQ(dialogo.EditData2->text(),
                  QString::fromLatin1(caso.dopo2).replace(QStringLiteral("CC"),
                                                           QString::number(QDate::currentDate().year() / 100)));
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(ValueDialogs, LeavingADateEditRewritesAValidDate)
{
    query::TRangeForm dialogo;
    dialogo.Modo = QStringLiteral("Data");
    ui::testing::Script script;
    script.expectModal(QStringLiteral("RangeForm"), [&](ui::Form& form) {
        // Pasted texts: typing is completed as it goes by the date edit itself.
        dialogo.EditData1->setText(QStringLiteral("7/8/2024"));
        // Moving the focus out of EditData1 is what triggers its rewrite.
        dialogo.EditData2->setFocus();
        EXPECT_EQ(dialogo.EditData1->text(), QStringLiteral("07/08/2024"));
        // Day and month only: the current year is added in four digits when the edit loses focus.
        dialogo.EditData2->setText(QStringLiteral("7/8"));
        dialogo.EditData1->setFocus();
        EXPECT_EQ(dialogo.EditData2->text(), QStringLiteral("07/08/%1").arg(QDate::currentDate().year()));
        dialogo.EditData1->setText(QStringLiteral("32/8/2024"));
        dialogo.EditData2->setFocus();
        // An impossible day is left exactly as typed instead of being rewritten.
        EXPECT_EQ(dialogo.EditData1->text(), QStringLiteral("32/8/2024"));
        premi(form, "CancelBtn");
    });
    EXPECT_EQ(dialogo.ShowModal(), ui::mrCancel);
    EXPECT_EQ(dialogo.Scelta, 2);
}

TEST_F(ValueDialogs, RangeClosedWithoutOkGivesTwo)
{
    // OK-less closings: the Cancel button, the window's close box, and Escape in the focused
    // widget. Each must give mrCancel and Scelta 2.
    const std::function<void(ui::Form&)> chiusure[] = {
        [](ui::Form& form) { premi(form, "CancelBtn"); },
        [](ui::Form& form) { form.close(); },
        [](ui::Form& form) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
    };
    for (const auto& chiudi : chiusure) {
        query::TRangeForm dialogo;
        dialogo.Modo = QStringLiteral("Valore");
        ui::testing::Script script;
        script.expectModal(QStringLiteral("RangeForm"), [&](ui::Form& form) {
            scrivi(form, "Edit1", QStringLiteral("1"));
            scrivi(form, "Edit2", QStringLiteral("2"));
            chiudi(form);
            EXPECT_FALSE(form.isVisible());
        });
        EXPECT_EQ(dialogo.ShowModal(), ui::mrCancel);
        EXPECT_EQ(dialogo.Scelta, 2);
    }
}

TEST_F(ValueDialogs, EnterInARangeEditPressesOk)
{
    query::TRangeForm dialogo;
    dialogo.Modo = QStringLiteral("Valore");
    ui::testing::Script script;
    script.expectModal(QStringLiteral("RangeForm"), [&](ui::Form&) {
        // Tab moves the focus to Edit2, so the next keys go through focusWidget. Return there
        // presses OK and ends with mrOk.
        QTest::keyClicks(dialogo.Edit1, QStringLiteral("9"));
        QTest::keyClick(dialogo.Edit1, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialogo.ShowModal(), ui::mrOk);
    EXPECT_EQ(dialogo.Scelta, 1);
    EXPECT_EQ(dialogo.Edit2->text(), QStringLiteral("10"));
}

TEST_F(ValueDialogs, ConditionEditorHandsBackTheEditedText)
{
    query::TEditCondForm dialogo;
    dialogo.Memo1->setPlainText(QStringLiteral("(ID>3)"));
    ui::testing::Script script;
    script.expectModal(QStringLiteral("EditCondForm"), [&](ui::Form&) {
        // Scelta is already 2 while the editor is open, before any button is pressed.
        EXPECT_EQ(dialogo.Scelta, 2);
        EXPECT_TRUE(dialogo.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(dialogo.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(QApplication::focusWidget(), dialogo.Memo1);
        // Ctrl+End puts the cursor after the existing text, so the new line is appended.
        QTest::keyClick(dialogo.Memo1, Qt::Key_End, Qt::ControlModifier);
        // Enter breaks the line in the memo; it does not press OK.
        QTest::keyClick(dialogo.Memo1, Qt::Key_Return);
        QTest::keyClicks(dialogo.Memo1, QStringLiteral("AND(ID<9)"));
        EXPECT_TRUE(dialogo.isVisible());
        dialogo.OKBtn->click();
    });
    EXPECT_EQ(dialogo.ShowModal(), ui::mrOk);
    EXPECT_EQ(dialogo.Scelta, 1);
    // The line break typed with Return is kept in the text handed back.
    EXPECT_EQ(dialogo.Memo1->toPlainText(), QStringLiteral("(ID>3)\nAND(ID<9)"));
}

TEST_F(ValueDialogs, ConditionEditorClosedWithoutOkGivesTwo)
{
    const std::function<void(query::TEditCondForm&)> chiusure[] = {
        [](query::TEditCondForm& form) { form.CancelBtn->click(); },
        [](query::TEditCondForm& form) { form.close(); }, // the window's close box
        [](query::TEditCondForm& form) { QTest::keyClick(form.Memo1, Qt::Key_Escape); },
    };
    for (const auto& chiudi : chiusure) {
        query::TEditCondForm dialogo;
        ui::testing::Script script;
        script.expectModal(QStringLiteral("EditCondForm"), [&](ui::Form&) {
            chiudi(dialogo);
            EXPECT_FALSE(dialogo.isVisible());
        });
        EXPECT_EQ(dialogo.ShowModal(), ui::mrCancel);
        EXPECT_EQ(dialogo.Scelta, 2);
    }
}

TEST_F(ValueDialogs, ConditionEditorTakesAtMost255Characters)
{
    query::TEditCondForm dialogo;
    dialogo.Memo1->setPlainText(QString(250, QLatin1Char('a')));
    ui::testing::Script script;
    script.expectModal(QStringLiteral("EditCondForm"), [&](ui::Form&) {
        QTest::keyClick(dialogo.Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(dialogo.Memo1, QStringLiteral("bcdefgh"));
        // Of the seven characters typed, only five fit: 250 plus 5 is 255.
        EXPECT_EQ(dialogo.Memo1->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("bcdef"));
        QTest::keyClick(dialogo.Memo1, Qt::Key_Return);
        // Return at the limit is refused too, since a line break would be the 256th character.
        EXPECT_EQ(dialogo.Memo1->toPlainText().size(), 255);

        // A paste takes what fits; typing over a selection replaces it.
        dialogo.Memo1->setPlainText(QString(250, QLatin1Char('a')));
        QTest::keyClick(dialogo.Memo1, Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("0123456789"));
        dialogo.Memo1->paste();
        // The paste is cut to the free space: five of the ten characters.
        EXPECT_EQ(dialogo.Memo1->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("01234"));
        QTest::keyClick(dialogo.Memo1, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(dialogo.Memo1, QStringLiteral("Z"));
        // Shift+Left selects the last character and Z replaces it, so the length stays 255 and the
        // text ends with 0123Z.
        EXPECT_TRUE(dialogo.Memo1->toPlainText().endsWith(QStringLiteral("0123Z")));
        dialogo.CancelBtn->click();
    });
    // The result is ignored: this test checks only how the memo limits its text.
    dialogo.ShowModal();
}

TEST_F(ValueDialogs, OneValueDialogsHandBackOnlyAValueOfTheFieldsType)
{
    const struct {
        const char* nome;
        db::FieldType tipo;
        const char* pulsante;
        const char* testo;
        int scelta;
        const char* rifiuto; // the message of a refused OK, then Cancel
    } casi[] = {
        {"OrvIn1Form", db::FieldType::String, "OKBtn", "ROSSI", 1, nullptr},
        {"OrvIn1Form", db::FieldType::String, "CancelBtn", "ROSSI", 2, nullptr},
        {"OrvIn1Form", db::FieldType::String, "OKBtn", "1) OR (1=1", 1, nullptr},
        {"OrvIn1Form", db::FieldType::Float, "OKBtn", "1.500,00", 1, nullptr},
        {"OrvIn1Form", db::FieldType::Integer, "OKBtn", "1) OR (1=1", 2,
         "\"1) OR (1=1\" non è un numero: scrivere le cifre come 1.234,56"},
        {"OrvIn1Form", db::FieldType::Float, "OKBtn", "1.500.00", 2,
         "\"1.500.00\" non è un numero: scrivere le cifre come 1.234,56"},
        {"OrvIn1Form", db::FieldType::String, "OKBtn", " ", 2, "Inserire il valore"},
        {"OrvDataForm", db::FieldType::Date, "OKBtn", "01/02/2024", 1, nullptr},
        {"OrvDataForm", db::FieldType::Date, "OKBtn", "31/02/2024", 2,
         "\"31/02/2024\" non è una data valida: scrivere gg/mm/aaaa"},
        {"OrvDataForm", db::FieldType::Date, "OKBtn", "", 2, "Inserire la data"},
        {"OrvDataForm", db::FieldType::Date, "CancelBtn", "01/02/2024", 2, nullptr},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.nome) + " " + caso.pulsante + " " + caso.testo);
        const bool data = QLatin1String(caso.nome) == QLatin1String("OrvDataForm");
        // Both dialogs are built for each case, and dialogo and edit refer to the one the case
        // names.
        query::TOrvIn1Form valore;
        valore.TipoCampo = caso.tipo;
        query::TOrvDataForm dataForm;
        ui::Form& dialogo = data ? static_cast<ui::Form&>(dataForm) : valore;
        QLineEdit* edit = data ? static_cast<QLineEdit*>(dataForm.EditData1) : valore.Edit1;
        ui::testing::Script script;
        script.expectModal(QLatin1String(caso.nome), [&](ui::Form& form) {
            // Each one-value dialog opens with the focus in its edit.
            EXPECT_EQ(QApplication::focusWidget(), edit);
            edit->setText(QString::fromUtf8(caso.testo));
            if (caso.rifiuto)
                script.expectMessage(QString::fromUtf8(caso.rifiuto), ui::MessageKind::Warning);
            premi(form, caso.pulsante);
            // A refused value keeps the dialog open with what was typed.
            EXPECT_EQ(form.isVisible(), caso.rifiuto != nullptr);
            // The typed text is unchanged after an accepted or a refused OK.
            EXPECT_EQ(edit->text(), QString::fromUtf8(caso.testo));
            if (caso.rifiuto)
                premi(form, "CancelBtn");
        });
        EXPECT_EQ(dialogo.ShowModal(), caso.scelta == 1 ? ui::mrOk : ui::mrCancel);
        EXPECT_EQ(data ? dataForm.Scelta : valore.Scelta, caso.scelta);
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(ValueDialogs, ProgressWindowFillsWithARedGauge)
{
    query::TStatBarForm finestra;
    finestra.setCaption(QStringLiteral("Esportazione in corso..."));
    finestra.Show();
    // The window is 640 by 52, and the gauge fills its whole client area.
    EXPECT_EQ(finestra.size(), QSize(640, 52));
    EXPECT_EQ(finestra.Gauge1->geometry(), finestra.rect());
    EXPECT_EQ(finestra.Gauge1->value(), 0);
    EXPECT_EQ(finestra.Gauge1->palette().color(QPalette::Highlight), QColor(Qt::red));
    // No close, minimise or maximise box, so the window cannot be dismissed during the work.
    EXPECT_FALSE(finestra.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(finestra.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(finestra.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const struct {
        int chiesto;
        int mostrato;
    } passi[] = {{40, 40}, {100, 100}, {130, 100}, {-5, 0}};
    for (const auto& passo : passi) {
        finestra.SettaProgresso(passo.chiesto);
        EXPECT_EQ(finestra.Gauge1->value(), passo.mostrato) << passo.chiesto;
    }
    // Painted with the percentage, not only stored.
    finestra.SettaProgresso(50);
    const QImage immagine = finestra.grab().toImage();
    // Samples are taken six pixels in from the left and right edges at mid-height, clear of the
    // border. The left side at 50 percent is in the red fill, and the right side is in the empty
    // part.
    const QColor pieno = immagine.pixelColor(6, immagine.height() / 2);
    const QColor vuoto = immagine.pixelColor(immagine.width() - 6, immagine.height() / 2);
    EXPECT_GT(pieno.red(), 150);
    EXPECT_LT(pieno.green(), 100);
    // A high green component on the right shows the empty part is not red, so the fill stops short
    // of the edge.
    EXPECT_GT(vuoto.green(), 150);
}

struct CasoAspetto {
    // Returns a new form, owned by the unique_ptr in the test loop.
    std::function<ui::Form*()> crea;
    const char* caption;
    QSize dimensione;
    QStringList testi; // every text the window shows
};

TEST_F(ValueDialogs, WindowsShowTheirCaptionSizeAndWholeTexts)
{
    const CasoAspetto casi[] = {
        {[] {
             // Valore mode, so the caption and texts are those of the value range.
             auto* form = new query::TRangeForm;
             form->Modo = QStringLiteral("Valore");
             return form;
         },
         "Range Valori", {329, 159},
         {"Inserisci i valori dell' intervallo", "iniziale:", "finale  :", "OK", "Annulla"}},
        {[] { return new query::TOrvIn1Form; }, "Dialog", {317, 148}, {"Inserisci il valore:", "OK", "Annulla"}},
        {[] { return new query::TOrvDataForm; }, "Dialog", {317, 148}, {"Inserisci la data:", "OK", "Annulla"}},
        {[] { return new query::TEditCondForm; }, "EDITAZIONE CONDIZIONE QUERY", {520, 180}, {"OK", "Annulla"}},
    };
    for (const CasoAspetto& caso : casi) {
        SCOPED_TRACE(caso.caption);
        std::unique_ptr<ui::Form> form(caso.crea());
        form->show();
        EXPECT_EQ(form->caption(), QLatin1String(caso.caption));
        EXPECT_EQ(form->size(), caso.dimensione);
        const QRect area = form->screen()->availableGeometry();
        // Centred in the screen's available area with integer halves. For example, a
        // 329-pixel-wide window on a 1920-pixel-wide area sits 795 pixels from its left edge.
        EXPECT_EQ(form->pos(), area.topLeft() + QPoint((area.width() - caso.dimensione.width()) / 2,
                                                       (area.height() - caso.dimensione.height()) / 2));
        QStringList mostrati;
        for (QWidget* figlio : form->findChildren<QWidget*>()) {
            // Hidden children are skipped, such as the date edits in Valore mode.
            if (!figlio->isVisible())
                continue;
            // Every visible child must lie wholly inside the window's client area.
            EXPECT_TRUE(form->rect().contains(QRect(figlio->mapTo(form.get(), QPoint()), figlio->size())))
                << figlio->objectName().toStdString();
            if (auto* label = qobject_cast<QLabel*>(figlio)) {
                mostrati << label->text();
                // A label at least as wide as its size hint shows its whole text.
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            } else if (auto* pulsante = qobject_cast<QPushButton*>(figlio)) {
                mostrati << pulsante->text();
                // Eight pixels beyond the text's width leave room for the button's frame.
                EXPECT_GE(pulsante->width(), pulsante->fontMetrics().horizontalAdvance(pulsante->text()) + 8)
                    << pulsante->text().toStdString();
            }
            // Every visible child needs an object name, which is how controllo finds controls in
            // the tests above.
            EXPECT_FALSE(figlio->objectName().isEmpty()) << figlio->metaObject()->className();
        }
        // Each expected text must appear on some visible label or button.
        for (const QString& testoAtteso : caso.testi)
            EXPECT_TRUE(mostrati.contains(testoAtteso)) << testoAtteso.toStdString();
    }
}

} // namespace
