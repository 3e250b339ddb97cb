/*
 * Fills an archive with three accounts and a year of movements for each, all inside one
 * transaction that is committed only after the last insert. Each account's row is inserted first,
 * then its movements day by day, with the running balance kept in memory and written with every
 * movement. The generator has a fixed seed, so the same calls always produce the same accounts,
 * amounts and descriptions.
 */
#include "demo_data.h"

#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QDate>
#include <QRandomGenerator>
#include <cmath>

namespace host {

namespace {

// blockDate marks where the running balance starts over: the first movement dated after it begins
// again from zero.
struct Account {
    const char* code;
    const char* description;
    QDate blockDate;
};

const char* const kIncomes[] = {"Incasso fattura", "Versamento contanti", "Rimborso spese", "Incasso corrispettivi"};
const char* const kExpenses[] = {"Acquisto cancelleria", "Carburante", "Spese postali", "Pagamento fornitore",
                                 "Pranzo di lavoro", "Commissioni bancarie", "Bollo auto"};

// Rounds to two decimals, e.g. 3.456 → 345.6 → 346 → 3.46.
double roundCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

int fillDemoData(db::Database& archive, int year)
{
    const Account accounts[] = {
        {"CASSA", "Cassa contanti", QDate(year - 1, 12, 31)},
        {"BANCA", "Banca c/c 1234", QDate(year, 6, 30)},
        {"POSTA", "Conto BancoPosta", QDate(year - 1, 12, 31)},
    };

    // Every insert below shares this transaction, so nothing becomes visible until the commit
    // after both loops.
    db::Transaction transaction(&archive);
    db::Query insert;
    insert.setDatabase(&archive);
    insert.setTransaction(&transaction);

    db::Query account;
    account.setDatabase(&archive);
    account.setTransaction(&transaction);
    account.sql() = {QStringLiteral("INSERT INTO VRUNCONTI (CODICE, DESCRIZIONE, DATABLOCCO) VALUES (:CODICE, :DESCRIZIONE, :DATABLOCCO)")};

    // The movement's ID comes from the IDVRUNPNOTACOUNTER generator at each insert; only the other
    // columns are parameters.
    insert.sql() = {QStringLiteral("INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA, USCITA, PROGRESSIVO)"),
                    QStringLiteral("VALUES (GEN_ID(IDVRUNPNOTACOUNTER, 1), :CONTO, :DATA, :DESCRIZIONE, :ENTRATA, :USCITA, :PROGRESSIVO)")};

    // Always the same demo, so screenshots and scripts can rely on it.
    QRandomGenerator random(20240305);
    int written = 0;
    for (const Account& a : accounts) {
        account.paramByName(QStringLiteral("CODICE")) = QString::fromLatin1(a.code);
        account.paramByName(QStringLiteral("DESCRIZIONE")) = QString::fromLatin1(a.description);
        account.paramByName(QStringLiteral("DATABLOCCO")) = a.blockDate;
        account.execSQL();

        double balance = 0;
        bool afterBlock = false;
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            // Saturdays and Sundays (dayOfWeek 6 and 7) get no movements; each weekday gets 0, 1
            // or 2.
            const int count = day.dayOfWeek() >= 6 ? 0 : static_cast<int>(random.bounded(3));
            for (int i = 0; i < count; ++i) {
                // The reset runs once per account, at its first movement past the block date and
                // before that movement's amount is added. For BANCA, blocked at 30 June, balances
                // start from zero again in July; the other two are blocked at the end of the
                // previous year, so the reset falls on the very first movement, when the balance
                // is still zero.
                if (!afterBlock && day > a.blockDate) {
                    afterBlock = true;
                    balance = 0;
                }
                const bool income = random.bounded(3) == 0;
                // bounded(n) yields 0 to n−1, so an income is 50.00 to 1549.99 and an expense 2.00
                // to 301.99.
                const double amount = roundCents((income ? 50 + random.bounded(150000) / 100.0 : 2 + random.bounded(30000) / 100.0));
                balance += income ? amount : -amount;
                insert.paramByName(QStringLiteral("CONTO")) = QString::fromLatin1(a.code);
                insert.paramByName(QStringLiteral("DATA")) = day;
                insert.paramByName(QStringLiteral("DESCRIZIONE")) =
                    QString::fromLatin1(income ? kIncomes[random.bounded(4)] : kExpenses[random.bounded(7)]);
                // Exactly one of ENTRATA and USCITA gets the amount; the other gets a null
                // QVariant.
                insert.paramByName(QStringLiteral("ENTRATA")) = income ? QVariant(amount) : QVariant();
                insert.paramByName(QStringLiteral("USCITA")) = income ? QVariant() : QVariant(amount);
                insert.paramByName(QStringLiteral("PROGRESSIVO")) = roundCents(balance);
                insert.execSQL();
                ++written;
            }
        }
    }
    transaction.commit();
    return written;
}

} // namespace host
