#include "cashbook/journal_position.h"

#include "db/error.h"
#include "db/query.h"

#include <QRegularExpression>

namespace cashbook {

namespace {

// The keys of the last ORDER BY of the text, each without UPPER( ), ASC or
// DESC around it.
QStringList chiaviOrdinamento(const QStringList& sql)
{
    const QString testo = sql.join(QLatin1Char('\n'));
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype inizio = -1;
    for (auto it = orderBy.globalMatch(testo); it.hasNext();)
        inizio = it.next().capturedEnd();
    if (inizio < 0)
        return {};
    static const QRegularExpression direzione(QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression maiuscole(QStringLiteral("^UPPER\\s*\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
    QStringList chiavi;
    for (QString chiave : testo.mid(inizio).split(QLatin1Char(','))) {
        chiave = chiave.trimmed().remove(direzione).trimmed();
        if (const auto m = maiuscole.match(chiave); m.hasMatch())
            chiave = m.captured(1).trimmed();
        chiavi << chiave;
    }
    return chiavi;
}

// When the journal has rows it has not fetched and the database can say
// where they are: it takes them all as held, read only where the user goes.
// Otherwise, or when the database cannot answer, it goes on reading forward.
void leggiPerPosizione(db::Query& giornale)
{
    if (!giornale.active() || giornale.allFetched() || !ordineConChiave(giornale.sql()))
        return;
    try {
        giornale.readByPosition(giornale.countSourceRows());
    } catch (const db::Error&) {
        // Read forward by whoever moves next.
    }
}

} // namespace

bool ordineConChiave(const QStringList& sql)
{
    for (const QString& chiave : chiaviOrdinamento(sql)) {
        if (chiave.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
            || chiave.compare(QLatin1String("VRUNPNOTA.ID"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void vaiAllUltimoMovimento(db::Query& giornale)
{
    leggiPerPosizione(giornale);
    giornale.last();
}

bool vaiAlMovimento(db::Query& giornale, const QString& id)
{
    bool numero = false;
    const qint64 chiave = id.toLongLong(&numero);
    // Rows held but not read are as unknown as rows not fetched: the
    // database says where the movement is in either case.
    const bool daCercare = !giornale.allFetched() || giornale.unreadCount() > 0;
    if (numero && giornale.active() && daCercare && ordineConChiave(giornale.sql())) {
        try {
            const db::Query::Position dove = giornale.positionOf(QStringLiteral("ID"), chiave);
            if (dove.row < 0)
                return false;
            if (!giornale.allFetched())
                giornale.readByPosition(dove.rowCount);
            if (dove.row < giornale.recordCount()) {
                giornale.setRecNo(static_cast<int>(dove.row) + 1);
                if (giornale.fieldByName(QStringLiteral("ID"))->asString() == id)
                    return true;
            }
        } catch (const db::Error&) {
            // Looked for below, reading forward.
        }
    }
    return giornale.locate(QStringLiteral("ID"), {id}, db::LocateCaseInsensitive | db::LocatePartialKey);
}

bool vaiAllaPosizione(db::Query& giornale, db::Bookmark posizione)
{
    if (posizione >= giornale.recordCount())
        leggiPerPosizione(giornale);
    if (!giornale.bookmarkValid(posizione))
        return false;
    giornale.gotoBookmark(posizione);
    return true;
}

} // namespace cashbook
