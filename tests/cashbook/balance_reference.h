#pragma once
// The reference the tests hold the stored running balances to: each open
// movement of an account (after its block date, in date and ID order) has
// the exact sum from zero of the movements up to it. Amounts and balances
// are read as the engine's exact decimal text and summed as whole cents in
// integers, so the reference itself cannot round.
#include "support/test_database.h"

#include <QString>
#include <QStringList>

// "-1234.50" as -123450.
inline qint64 centesimiDa(const QVariant& testo)
{
    return testo.toString().remove(QLatin1Char('.')).toLongLong();
}

// The open movements of the account whose stored balance is not the exact
// one, described ("movement 12: 3000 instead of 4000 cents"); `aperti`
// receives how many open movements there are. An account without any open
// movement is reported too: a check of nothing would pass whatever the
// balances are.
inline QStringList saldiSbagliati(test_support::TestConnection& archivio, const QString& conto, int& aperti)
{
    const QList<QVariantList> rows = archivio.rows(QStringLiteral(
        "SELECT a.ID, CAST(CAST(COALESCE(a.ENTRATA,0)-COALESCE(a.USCITA,0) AS NUMERIC(18,2)) AS VARCHAR(32)), "
        "CAST(CAST(a.PROGRESSIVO AS NUMERIC(18,2)) AS VARCHAR(32)) FROM VRUNPNOTA a "
        "WHERE a.CONTO='%1' AND a.DATA > (SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=a.CONTO) "
        "ORDER BY a.DATA, a.ID").arg(conto));
    aperti = static_cast<int>(rows.size());
    if (rows.isEmpty())
        return {QStringLiteral("account %1 has no open movement to check").arg(conto)};
    qint64 centesimi = 0;
    QStringList sbagliati;
    for (const QVariantList& row : rows) {
        centesimi += centesimiDa(row[1]);
        if (!row[2].isValid() || centesimiDa(row[2]) != centesimi)
            sbagliati << QStringLiteral("movement %1: %2 instead of %3 cents")
                             .arg(row[0].toLongLong())
                             .arg(row[2].isValid() ? row[2].toString() : QStringLiteral("NULL"))
                             .arg(centesimi);
    }
    return sbagliati;
}
