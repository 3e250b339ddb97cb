/*
 * Turns a statement file into movements. leggiRigheEstratto reads the bytes and decodes them
 * either as UTF-8 as a whole or line by line, with the Windows code page as the fallback. It
 * records which lines were read in the code page. dividiRigheGrezze and dividiRighe split on CR,
 * LF or CRLF. leggiMovimento splits one line on commas and converts its date, description and two
 * amounts, using importoEstratto for the amounts. A line it cannot read becomes an ErroreRiga,
 * whose messaggio shortens the quoted text with inizioTesto.
 */
#include "cashbook/statement_reader.h"

#include "environment/sql_values.h"
#include "os/format_settings.h"
#include "os/native_path.h"
#include "os/windows_1252.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace cashbook {

namespace {

// Why a file cannot be read, in the user's language: the runtime's own
// text is English.
QString motivoFile(const QString& percorso)
{
    const QFileInfo info(percorso);
    // The checks run from the most specific reason to the least; a read error is the fallback.
    if (!info.exists())
        return QStringLiteral("il file non esiste");
    if (info.isDir())
        return QStringLiteral("è una cartella, non un file");
    if (!info.isReadable())
        return QStringLiteral("accesso negato");
    return QStringLiteral("errore di lettura del disco");
}

bool soloAscii(const QByteArray& bytes)
{
    // An empty array counts as all ASCII.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

RigheEstratto leggiRigheEstratto(const QString& file)
{
    const QString percorso = os::NativePath(file).path();
    QFile input(percorso);
    if (!input.open(QIODevice::ReadOnly))
        throw ErroreFileEstratto(
            QStringLiteral("Impossibile aprire il file \"%1\": %2").arg(file, motivoFile(percorso)).toStdString());
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw ErroreFileEstratto(
            QStringLiteral("Impossibile leggere il file \"%1\": %2").arg(file, motivoFile(percorso)).toStdString());
    // Three leading marker bytes are dropped before the encoding check, so they never become part
    // of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    RigheEstratto letto;
    if (os::isValidUtf8(bytes)) {
        letto.righe = dividiRighe(QString::fromUtf8(bytes));
        return letto;
    }
    // Not UTF-8 as a whole. A file written in the Windows code page has no
    // line with valid UTF-8 accents; a UTF-8 file with a stray byte has
    // them, and only the lines at fault are read in the code page.
    const QList<QByteArray> grezze = dividiRigheGrezze(bytes);
    // Lines of pure ASCII read the same in both encodings, so only a line with valid multi-byte
    // UTF-8 counts as evidence.
    const bool unaRigaUtf8 = std::any_of(grezze.begin(), grezze.end(), [](const QByteArray& riga) {
        return !soloAscii(riga) && os::isValidUtf8(riga);
    });
    for (qsizetype i = 0; i < grezze.size(); ++i) {
        const QByteArray& riga = grezze[i];
        // Without such a line every line is decoded in the code page and none is reported.
        if (unaRigaUtf8 && os::isValidUtf8(riga)) {
            letto.righe << QString::fromUtf8(riga);
        } else {
            letto.righe << os::fromWindows1252(riga);
            if (unaRigaUtf8)
                letto.righeNonUtf8 << int(i + 1);
        }
    }
    return letto;
}

QList<QByteArray> dividiRigheGrezze(const QByteArray& bytes)
{
    QList<QByteArray> righe;
    qsizetype inizio = 0;
    const qsizetype n = bytes.size();
    // A CR followed by LF ends one line, not two. For example, "a\r\nb\rc" gives a, b and c, and
    // "a\n\n" gives "a" and an empty line. A final terminator adds no empty last line.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        righe << bytes.mid(inizio, i - inizio);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < n)
        righe << bytes.mid(inizio);
    return righe;
}

// Uses the same line-ending rules as dividiRigheGrezze, but on decoded text.
QStringList dividiRighe(const QString& testo)
{
    QStringList righe;
    qsizetype inizio = 0;
    const qsizetype n = testo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        righe << testo.mid(inizio, i - inizio);
        if (c == QLatin1Char('\r') && i + 1 < n && testo[i + 1] == QLatin1Char('\n'))
            ++i;
        inizio = i + 1;
    }
    if (inizio < n)
        righe << testo.mid(inizio);
    return righe;
}

QString inizioTesto(const QString& testo)
{
    constexpr qsizetype kMassimo = 60;
    return testo.size() <= kMassimo ? testo : testo.left(kMassimo) + QStringLiteral("...");
}

QString ErroreRiga::messaggio() const
{
    // The start of the text is enough to find the line; a whole line of a
    // broken file can be megabytes long.
    return QStringLiteral("Errore alla riga %1: %2 \"%3\"").arg(riga).arg(motivo, inizioTesto(testo));
}

bool importoEstratto(const QString& campo, QString& sql)
{
    QString cifre = campo.trimmed();
    // Every dot is removed and the last two digits are read as cents. For example, "1.234" becomes
    // "12.34".
    cifre.remove(QLatin1Char('.'));
    if (cifre.isEmpty()) {
        sql.clear();
        return true;
    }
    QString segno;
    if (cifre.startsWith(QLatin1Char('-')) || cifre.startsWith(QLatin1Char('+'))) {
        if (cifre.startsWith(QLatin1Char('-')))
            segno = QStringLiteral("-");
        cifre.remove(0, 1);
    }
    // A sign with no digits is rejected. An empty field is accepted and gives an empty amount.
    if (cifre.isEmpty())
        return false;
    for (const QChar c : cifre) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Fewer than three digits are all decimals: 5 is 0.05.
    if (cifre.size() < 3)
        cifre = cifre.rightJustified(3, QLatin1Char('0'));
    sql = segno + cifre.left(cifre.size() - 2) + QLatin1Char('.') + cifre.right(2);
    return true;
}

std::variant<MovimentoEstratto, ErroreRiga> leggiMovimento(const QString& riga, int numero)
{
    // Field 0 is never read, and fields after the fifth are ignored.
    const QStringList campi = riga.split(QLatin1Char(','));
    if (campi.size() < 5)
        return ErroreRiga{numero, QStringLiteral("servono almeno cinque campi separati da virgola"), riga};
    MovimentoEstratto movimento;
    // Only the first ten characters of the date field, trimmed, are parsed.
    if (!os::textToDate(campi[1].left(10).trimmed(), movimento.data))
        return ErroreRiga{numero, QStringLiteral("data non valida"), campi[1]};
    movimento.descrizione = environment::withAcuteAccent(campi[2]);
    // The fourth field is the outgoing amount and the fifth is the incoming one.
    if (!importoEstratto(campi[3], movimento.uscita))
        return ErroreRiga{numero, QStringLiteral("importo non valido"), campi[3]};
    if (!importoEstratto(campi[4], movimento.entrata))
        return ErroreRiga{numero, QStringLiteral("importo non valido"), campi[4]};
    return movimento;
}

} // namespace cashbook
