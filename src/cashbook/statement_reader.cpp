#include "cashbook/statement_reader.h"

#include "environment/sql_values.h"
#include "os/format_settings.h"
#include "os/native_path.h"
#include "os/windows_1252.h"

#include <QFile>

namespace cashbook {

QStringList leggiRigheEstratto(const QString& file)
{
    QFile input(os::NativePath(file).path());
    if (!input.open(QIODevice::ReadOnly))
        throw ErroreFileEstratto(QStringLiteral("Impossibile aprire il file \"%1\": %2")
                                     .arg(file, input.errorString())
                                     .toStdString());
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw ErroreFileEstratto(QStringLiteral("Impossibile leggere il file \"%1\": %2")
                                     .arg(file, input.errorString())
                                     .toStdString());
    if (!os::isValidUtf8(bytes))
        return dividiRighe(os::fromWindows1252(bytes));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return dividiRighe(QString::fromUtf8(bytes));
}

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

QString ErroreRiga::messaggio() const
{
    return QStringLiteral("Errore alla riga %1: %2 \"%3\"").arg(riga).arg(motivo, testo);
}

bool importoEstratto(const QString& campo, QString& sql)
{
    QString cifre = campo.trimmed();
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
    const QStringList campi = riga.split(QLatin1Char(','));
    if (campi.size() < 5)
        return ErroreRiga{numero, QStringLiteral("servono almeno cinque campi separati da virgola"), riga};
    MovimentoEstratto movimento;
    if (!os::textToDate(campi[1].left(10).trimmed(), movimento.data))
        return ErroreRiga{numero, QStringLiteral("data non valida"), campi[1]};
    movimento.descrizione = environment::withAcuteAccent(campi[2]);
    if (!importoEstratto(campi[3], movimento.uscita))
        return ErroreRiga{numero, QStringLiteral("importo non valido"), campi[3]};
    if (!importoEstratto(campi[4], movimento.entrata))
        return ErroreRiga{numero, QStringLiteral("importo non valido"), campi[4]};
    return movimento;
}

} // namespace cashbook
