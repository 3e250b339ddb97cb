// The compact row store behind every data set: values come back as they
// went in, and a fetched row costs about its values.
#include "db/record_store.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

TEST(RecordStore, ValuesComeBackAsTheyWentIn)
{
    const db::Record riga = {QVariant(), QVariant(42), QVariant(qlonglong(1) << 40), QVariant(-12.75),
                             QVariant(QDate(2024, 3, 5)), QVariant(QTime(13, 45, 7, 250)),
                             QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))),
                             QVariant(QStringLiteral("Caffè l´acqua")), QVariant(QByteArray("\0\1\2", 3)),
                             QVariant(true), QVariant(false), QVariant(QString()), QVariant(QString(300, QLatin1Char('x')))};
    db::RecordStore store;
    store.push_back(riga);
    store.push_back({QVariant(1)});
    ASSERT_EQ(store.size(), 2u);
    const db::Record letta = store.at(0);
    ASSERT_EQ(letta.size(), riga.size());
    for (size_t i = 0; i < riga.size(); ++i) {
        EXPECT_EQ(letta[i], riga[i]) << i;
        EXPECT_EQ(letta[i].typeId(), riga[i].typeId()) << i;
        EXPECT_EQ(store.value(0, i), riga[i]) << i;
    }
    EXPECT_FALSE(store.value(1, 3).isValid()) << "past the row's fields";

    // Rows keep their place through insert, replace, erase and reorder.
    store.insert(1, {QVariant(QStringLiteral("in mezzo"))});
    store.replace(0, {QVariant(QStringLiteral("nuova"))});
    EXPECT_EQ(store.at(0)[0].toString(), QStringLiteral("nuova"));
    EXPECT_EQ(store.at(1)[0].toString(), QStringLiteral("in mezzo"));
    EXPECT_EQ(store.at(2)[0].toInt(), 1);
    store.reorder({2, 0, 1});
    EXPECT_EQ(store.at(0)[0].toInt(), 1);
    store.erase(0);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.at(0)[0].toString(), QStringLiteral("nuova"));
}

TEST(RecordStore, AJournalRowCostsAboutItsValues)
{
    db::RecordStore store;
    const int righe = 100000;
    for (int i = 0; i < righe; ++i)
        store.push_back({QVariant(i), QVariant(QStringLiteral("CASSA")), QVariant(QDate(2024, 1, 1).addDays(i % 365)),
                         QVariant(QStringLiteral("Movimento %1").arg(i)), QVariant(100.5), QVariant(), QVariant(12345.67)});
    // Values: 4 + 5 + 4 + about 15 + 8 + 8 bytes; the store may hold at
    // most about twice that, growth reserve included.
    const double valori = 4 + 5 + 4 + 15 + 8 + 8;
    const double perRiga = double(store.bytes()) / righe;
    EXPECT_LE(perRiga, 2 * valori) << perRiga << " bytes a row";
}

} // namespace
