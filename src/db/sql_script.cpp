/*
 * Splits a script line by line into statements and runs them one by one. splitScript carries an
 * open quote from one line to the next, so a ";" or "--" inside a multi-line literal neither ends
 * a statement nor starts a comment. executeScript gives each statement a fresh transaction, so the
 * statements before a failing one stay committed.
 */
#include "db/sql_script.h"

#include "db/database.h"
#include "db/error.h"
#include "db/own_transaction.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace db {

QStringList splitScript(const QString& script)
{
    QStringList statements;
    QString current;
    QChar quote; // the open quote when a literal runs past the end of a line
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipped only outside a literal; inside one, the line is part of the text.
        if (quote.isNull() && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        // The code part of the line: up to a "--" comment outside quotes.
        int codeEnd = line.size();
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('-') && i + 1 < line.size() && line[i + 1] == QLatin1Char('-')) {
                codeEnd = i;
                break;
            }
        }
        QString code = line.left(codeEnd);
        // Only a ";" that ends a line's code splits: "SELECT 1; -- x" ends a statement as "SELECT
        // 1", while "a; b" on one line stays together.
        const bool ends = quote.isNull() && code.trimmed().endsWith(QLatin1Char(';'));
        if (ends) {
            code = code.trimmed();
            code.chop(1);
        }
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += code;
        if (ends) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        }
    }
    // A last statement without a closing ";" is kept too.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void executeScript(Database& database, const QString& script)
{
    if (!database.connected())
        throw Error(QStringLiteral("Il database non è connesso"));
    for (const QString& sql : splitScript(script)) {
        Transaction transaction(&database);
        try {
            commitOrRollBack(transaction, [&](Transaction& own) {
                Firebird::ITransaction* handle = own.ensureStarted();
                Statement statement(database, handle, sql);
                statement.execute(handle, {});
            });
        } catch (const Error& e) {
            // The server's codes are kept, so callers can still tell errors apart; only the text
            // gains the statement.
            throw Error(QStringLiteral("%1\nIstruzione:\n%2").arg(e.message(), sql), e.sqlCode(), e.gdsCode());
        }
    }
}

} // namespace db
