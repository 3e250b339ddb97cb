/*
 * Helpers for putting values and names into SQL text and for scanning it. Quoting works by
 * doubling the quote character. A scanner steps over literals, quoted identifiers and comments,
 * and withoutFinalOrderBy uses that scanner to find an ORDER BY at bracket depth 0.
 */
#include "db/sql_text.h"

namespace db {

QString sqlEscape(const QString& value)
{
    QString escaped = value;
    // Example: it's becomes it''s, and 'it''s' once sqlQuoted adds the outer quotes.
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return escaped;
}

QString sqlQuoted(const QString& value)
{
    return QLatin1Char('\'') + sqlEscape(value) + QLatin1Char('\'');
}

QString sqlIdentifier(const QString& name)
{
    QString escaped = name;
    // Example: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

qsizetype skipQuotedOrComment(const QString& sql, qsizetype i, bool* unterminated)
{
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    const auto open = [&] {
        if (unterminated)
            *unterminated = true;
        return n;
    };
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                // A doubled quote stands for the quote itself: from 'it''s' at 0, the scan returns
                // 7.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return open();
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        // A line comment stops at its newline without taking it, and one that runs to the end of
        // the text is not counted as unterminated.
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? open() : end + 2;
    }
    return i;
}

QString withoutFinalOrderBy(const QString& select)
{
    // Words and brackets at the outer level, outside quotes and comments.
    qsizetype orderAt = -1;
    int depth = 0;
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    const auto wordAt = [&](qsizetype i, QLatin1String word) {
        return select.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
               && (i == 0 || !isWord(select[i - 1])) && (i + word.size() >= select.size() || !isWord(select[i + word.size()]));
    };
    for (qsizetype i = 0; i < select.size(); ++i) {
        bool unterminated = false;
        const qsizetype skipped = skipQuotedOrComment(select, i, &unterminated);
        if (unterminated)
            return select;
        if (skipped != i) {
            // The loop's own ++i then lands on the first character after the skipped part.
            i = skipped - 1;
            continue;
        }
        const QChar c = select[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && isWord(c) && (i == 0 || !isWord(select[i - 1]))) {
            // A later outer ORDER replaces an earlier one, so only the last counts.
            if (wordAt(i, QLatin1String("ORDER")))
                orderAt = i;
            else if (orderAt >= 0
                     && (wordAt(i, QLatin1String("ROWS")) || wordAt(i, QLatin1String("FOR")) || wordAt(i, QLatin1String("WITH"))
                         || wordAt(i, QLatin1String("UNION")) || wordAt(i, QLatin1String("PLAN"))))
                return select;
        }
    }
    // Example: "SELECT a FROM t ORDER BY a" gives "SELECT a FROM t"; with " ROWS 10" after it, or
    // with unbalanced brackets, the text comes back unchanged.
    return orderAt < 0 || depth != 0 ? select : select.left(orderAt).trimmed();
}

} // namespace db
