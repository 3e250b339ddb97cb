#include "compound_file.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Streams around the sizes where the container changes shape: the 4,096
// bytes below which a stream is padded, sector boundaries, and the 109
// allocation sectors the header lists, past which DIFAT sectors (one, then
// two) list the rest.
TEST(ZerkelCompoundFile, StreamsOfEverySizeReadBack)
{
    QTemporaryDir dir;
    const std::uint64_t sizes[] = {1, 4096, 4097, 70000, 109 * 128 * 512 - 3 * 512, 8000000, 16000000};
    for (std::uint64_t size : sizes) {
        SCOPED_TRACE(size);
        QByteArray stream(static_cast<qsizetype>(size), '\0');
        for (qsizetype i = 0; i < stream.size(); ++i)
            stream[i] = static_cast<char>(i * 7 % 251);
        const QString path = dir.filePath(QStringLiteral("stream.cfb"));
        std::FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
        ASSERT_NE(out, nullptr);
        const bool written = zerkel::writeCompoundFile(out, u"Workbook", size, [&]() {
            std::fwrite(stream.constData(), 1, static_cast<std::size_t>(stream.size()), out);
        });
        ASSERT_EQ(std::fclose(out), 0);
        ASSERT_TRUE(written);

        QProcess reader;
        reader.start(QStringLiteral(ZERKEL_PYTHON),
                     {QStringLiteral(ZERKEL_READ_COMPOUND_FILE), path, QStringLiteral("Workbook")});
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();

        // A short stream reads back with the zeros it was padded with.
        const QByteArray expected = stream + QByteArray(qMax<qsizetype>(0, 4096 - stream.size()), '\0');
        EXPECT_EQ(read.value(QLatin1String("size")).toInteger(), expected.size());
        EXPECT_EQ(read.value(QLatin1String("sha1")).toString().toStdString(),
                  QCryptographicHash::hash(expected, QCryptographicHash::Sha1).toHex().toStdString());
    }
}

} // namespace
