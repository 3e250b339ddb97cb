/*
 * Shows a two-choice setting for how the journal grid opens, read from TABX when the window opens
 * and written back per user on Ok. The constructor builds the window and then calls
 * Inizializzazione. That binds both queries to the environment's database and transaction and,
 * only when that database is connected, selects the stored choice and calls CaricaPosizione. Ok
 * stores the choice through SettaValoreTabX, which searches for the row, then updates or inserts
 * it with QueryAux1 and commits retaining; Cancel closes without writing. chiudiDati closes and
 * unbinds both queries.
 */
#include "cashbook/iniz_form.h"

#include "cashbook/journal_sql.h"
#include "db/transaction.h"
#include "environment/tabx_access.h"
#include "ui/guard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace cashbook {

namespace {

// The TABX name the choice is kept under, with text "1" for Item1 and "0" for Item0.
const QString kModoApertura = QStringLiteral("ModoAperturaGrigliaVrunda");

} // namespace

TInizForm::TInizForm(QWidget* owner, CellaAmbiente* ambiente)
    : ModuleWindow(owner, ambiente, 6)
{
    setObjectName(QStringLiteral("InizForm"));
    setBorderStyle(ui::BorderStyle::Single);
    setMinMaxButtons(false); // only the system menu
    setClientSize(317, 145);
    QueryAux1.setObjectName(QStringLiteral("QueryAux1"));
    QueryAux2.setObjectName(QStringLiteral("QueryAux2"));

    RadioGroupModoAperturaGriglia = new QGroupBox(QStringLiteral("Modo apertura griglia di vrunda"), this);
    RadioGroupModoAperturaGriglia->setObjectName(QStringLiteral("RadioGroupModoAperturaGriglia"));
    RadioGroupModoAperturaGriglia->setGeometry(8, 8, 301, 89);
    auto* items = new QVBoxLayout(RadioGroupModoAperturaGriglia);
    Item0 = new QRadioButton(QStringLiteral("Ordinamento standard kvxgrid"), RadioGroupModoAperturaGriglia);
    Item0->setObjectName(QStringLiteral("Item0"));
    Item1 = new QRadioButton(QStringLiteral("Ordinamento Data cresc, Id cresc, pos ultimo"), RadioGroupModoAperturaGriglia);
    Item1->setObjectName(QStringLiteral("Item1"));
    items->addWidget(Item0);
    items->addWidget(Item1);
    // The button group makes the two items exclusive, so at most one is checked at a time.
    auto* group = new QButtonGroup(this);
    group->addButton(Item0, 0);
    group->addButton(Item1, 1);
    // Item0 stays selected when the database is not connected.
    Item0->setChecked(true);

    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(64, 108, 89, 29);
    ButtonCancel = new QPushButton(QStringLiteral("Annulla"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(164, 108, 89, 29);
    // The designed size fits the items in the original's font; a wider
    // font widens the window rather than cutting the second item.
    const int larghezza = std::max(RadioGroupModoAperturaGriglia->width(),
                                   RadioGroupModoAperturaGriglia->sizeHint().width());
    // Example: a size hint of 341 gives aggiunta 40, so both buttons move 20 to the right and the
    // client width grows to 357.
    if (larghezza > RadioGroupModoAperturaGriglia->width()) {
        const int aggiunta = larghezza - RadioGroupModoAperturaGriglia->width();
        RadioGroupModoAperturaGriglia->resize(larghezza, RadioGroupModoAperturaGriglia->height());
        for (QPushButton* button : {ButtonOk, ButtonCancel})
            button->move(button->x() + aggiunta / 2, button->y());
        setClientSize(317 + aggiunta, 145);
    }
    setDefaultButton(ButtonOk);
    ui::connect(ButtonOk, &QPushButton::clicked, this, &TInizForm::ButtonOkClick);
    ui::connect(ButtonCancel, &QPushButton::clicked, this, &TInizForm::ButtonCancelClick);

    Inizializzazione();
}

TInizForm::~TInizForm() = default;

int TInizForm::ItemIndex() const
{
    // Item1 is tested first; -1 only when neither item is checked.
    return Item1->isChecked() ? 1 : Item0->isChecked() ? 0 : -1;
}

void TInizForm::setItemIndex(int index)
{
    (index == 1 ? Item1 : Item0)->setChecked(true);
}

void TInizForm::Inizializzazione()
{
    environment::TTabXForm& ambiente = env();
    setCaption(QStringLiteral("Vrunda Inizializzazioni - Utente: ") + ambiente.GetNomeUser() + QStringLiteral(" - Ditta: ")
               + ambiente.Ditta);
    PossiedeAmbiente = false;
    // The queries are bound even when the database is not connected; the early return below only
    // skips reading the setting and CaricaPosizione.
    for (db::Query* query : {&QueryAux1, &QueryAux2}) {
        query->setDatabase(&ambiente.IBDatabase1);
        query->setTransaction(&ambiente.IBTransaction1);
    }
    if (!ambiente.IBDatabase1.connected())
        return;
    // Anything but the text "1", an absent or empty value included, selects Item0.
    setItemIndex(ValoreTabX(kModoApertura, true) == QLatin1String("1") ? 1 : 0);
    CaricaPosizione();
}

QString TInizForm::ValoreTabX(const QString& nome, bool perUtente)
{
    return environment::leggiTabX(QueryAux1, QStringLiteral("TESTO"), nome, perUtente, env().GetNumUser());
}

bool TInizForm::SettaValoreTabX(const QString& nome, const QString& valore, bool perUtente)
{
    try {
        const std::optional<int> utente = perUtente ? std::optional<int>(env().GetNumUser()) : std::nullopt;
        QueryAux1.close();
        QueryAux1.sql() = sqlCercaTabX(nome, utente);
        QueryAux1.open();
        const bool exists = !QueryAux1.isEmpty();
        QueryAux1.close();
        // The search and the update use the same name and user filter, so an existing setting is
        // overwritten rather than added again.
        QueryAux1.sql() = exists ? sqlAggiornaTabX(nome, valore, utente) : sqlInserisciTabX(nome, valore, utente);
        QueryAux1.execSQL();
        // commitRetaining makes the write permanent while keeping the shared transaction open for
        // the environment's other queries.
        QueryAux1.transaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        // Any failure in the search, the write or the commit gives false, with no message shown
        // here.
        return false;
    }
}

void TInizForm::ButtonOkClick()
{
    // The result is not checked: the window closes whether or not the choice was stored.
    SettaValoreTabX(kModoApertura, ItemIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"), true);
    close();
}

void TInizForm::ButtonCancelClick()
{
    close();
}

void TInizForm::chiudiDati()
{
    for (db::Query* query : {&QueryAux1, &QueryAux2}) {
        // Each query is closed before its transaction and database are detached.
        query->close();
        query->setTransaction(nullptr);
        query->setDatabase(nullptr);
    }
}

} // namespace cashbook
