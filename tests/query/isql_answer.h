#pragma once
// The database's own tool as the judge of an answer: isql-fb runs a SELECT
// on an archive file that no connection of the test process holds (the
// embedded engine locks a file it has open).
#include "support/test_database.h"

#include <QProcess>
#include <QStringList>

// The output lines of isql-fb running `script` on `database`, headings off,
// blanks around each line trimmed and empty lines dropped; its error text,
// if any, in *errore.
inline QStringList isqlRighe(const QString& database, const QString& script, QString* errore = nullptr)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QLatin1String(test_support::kUser),
                QStringLiteral("-password"), QLatin1String(test_support::kPassword), database});
    isql.write((QStringLiteral("SET HEADING OFF;\n") + script + QLatin1Char('\n')).toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    if (errore)
        *errore = QString::fromUtf8(isql.readAllStandardError()).trimmed();
    QStringList righe;
    for (const QString& riga : QString::fromUtf8(isql.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!riga.trimmed().isEmpty())
            righe << riga.trimmed();
    }
    return righe;
}
