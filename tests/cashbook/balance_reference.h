#pragma once
// The reference the tests hold the stored running balances to: each open
// movement of an account (after its block date, in date and ID order) has
// the sum from zero of the movements up to it, rounded half away from zero
// with a small bias in extended precision.
#include "support/test_database.h"

#include <QString>
#include <QStringList>

inline double arrotondaRiferimento(double valore)
{
    const long double scalato = static_cast<long double>(valore) * 100;
    const auto troncato = static_cast<qint64>(valore >= 0 ? scalato + 0.5000001L : scalato - 0.5000001L);
    return QString::number(static_cast<double>(troncato / 100.0L), 'f', 2).toDouble();
}

// The open movements of the account whose stored balance is not the
// reference one, described ("movement 12: 30 instead of 40"); `aperti`
// receives how many open movements there are.
inline QStringList saldiSbagliati(test_support::TestConnection& archivio, const QString& conto, int& aperti)
{
    const QList<QVariantList> rows = archivio.rows(QStringLiteral(
        "SELECT a.ID, COALESCE(a.ENTRATA,0)-COALESCE(a.USCITA,0), a.PROGRESSIVO FROM VRUNPNOTA a "
        "WHERE a.CONTO='%1' AND a.DATA > (SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=a.CONTO) "
        "ORDER BY a.DATA, a.ID").arg(conto));
    aperti = static_cast<int>(rows.size());
    double somma = 0;
    QStringList sbagliati;
    for (const QVariantList& row : rows) {
        somma += row[1].toDouble();
        if (!row[2].isValid() || row[2].toDouble() != arrotondaRiferimento(somma))
            sbagliati << QStringLiteral("movement %1: %2 instead of %3")
                             .arg(row[0].toInt())
                             .arg(row[2].toString())
                             .arg(arrotondaRiferimento(somma));
    }
    return sbagliati;
}
