#pragma once
// Reading a PDF back with the poppler-utils tools: its text and its pages.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace test_support {

// What a command-line tool of poppler-utils prints for a PDF file; empty
// when it fails.
inline QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (1-based), or of all pages with 0, blanks as they lie.
inline QString pdfText(const QString& path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return popplerOutput(QStringLiteral("pdftotext"), arguments);
}

// The number of pages; -1 when the file cannot be read.
inline int pdfPages(const QString& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(popplerOutput(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The base names of the fonts a PDF uses ("LiberationSans-Bold"), without
// the subset tag.
inline QStringList pdfFontNames(const QString& path)
{
    QStringList names;
    const QStringList lines = popplerOutput(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    static const QRegularExpression name(QStringLiteral("^(?:[A-Z]{6}\\+)?(\\S+)"));
    for (const QString& line : lines.mid(2)) {
        const QRegularExpressionMatch match = name.match(line);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

} // namespace test_support
