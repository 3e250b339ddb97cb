/*
 * Rewrites ":Name" parameters into "?" markers while copying the rest of the text. parameterScope
 * first reads up to four leading words to decide whether parameters are replaced everywhere, only
 * before the first AS (EXECUTE BLOCK), or nowhere (procedural DDL). parameterizeSql then walks the
 * text, copying quoted parts and comments whole through skipQuotedOrComment and each identifier as
 * one word, so a colon or "AS" is only noticed at a word's start.
 */
#include "db/sql_params.h"

#include "db/sql_text.h"

namespace db {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The first words of the statement, upper-cased, comments skipped.
QStringList leadingWords(const QString& s, int count)
{
    QStringList words;
    int i = 0;
    const int n = s.size();
    while (i < n && words.size() < count) {
        const int skipped = static_cast<int>(skipQuotedOrComment(s, i));
        if (skipped != i) {
            // A quote ends the scan, since a quoted word is never a keyword; comments are passed
            // over.
            if (s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('"'))
                break;
            i = skipped;
        } else if (isIdentStart(s[i])) {
            int j = i;
            while (j < n && isIdentChar(s[j]))
                ++j;
            words << s.mid(i, j - i).toUpper();
            i = j;
        } else if (s[i].isSpace()) {
            ++i;
        } else {
            break;
        }
    }
    return words;
}

enum class Scope { Whole, HeaderOnly, None };

Scope parameterScope(const QString& sql)
{
    const QStringList words = leadingWords(sql, 4);
    if (words.size() >= 2 && words[0] == QLatin1String("EXECUTE") && words[1] == QLatin1String("BLOCK"))
        return Scope::HeaderOnly;
    if (!words.isEmpty()
        && (words[0] == QLatin1String("CREATE") || words[0] == QLatin1String("ALTER")
            || words[0] == QLatin1String("RECREATE"))) {
        // Example: "CREATE OR ALTER TRIGGER" gives four words, and TRIGGER among them turns
        // replacement off.
        for (const QString& w : words) {
            if (w == QLatin1String("PROCEDURE") || w == QLatin1String("TRIGGER")
                || w == QLatin1String("FUNCTION") || w == QLatin1String("PACKAGE"))
                return Scope::None;
        }
    }
    return Scope::Whole;
}

} // namespace

ParameterizedSql parameterizeSql(const QString& sql)
{
    ParameterizedSql result;
    Scope scope = parameterScope(sql);
    if (scope == Scope::None) {
        result.text = sql;
        return result;
    }
    const int n = sql.size();
    result.text.reserve(n);
    int i = 0;
    while (i < n) {
        const int skipped = static_cast<int>(skipQuotedOrComment(sql, i));
        if (skipped != i) {
            result.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        // Example: "WHERE id = :Id AND s = ':x'" becomes "WHERE id = ? AND s = ':x'" with names
        // ["Id"]; the quoted ":x" was copied as a literal. A colon not followed by a letter or "_"
        // is copied as it is.
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            result.names << sql.mid(i + 1, j - i - 1);
            result.text += QLatin1Char('?');
            i = j;
            continue;
        }
        // Whole identifiers are copied in one step, so an AS inside a longer word, such as HAS, is
        // never taken for the body's start.
        if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            result.text += word;
            i = j;
            // The block's body starts at its AS: from there on ":x" is a
            // local variable.
            if (scope == Scope::HeaderOnly && word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) {
                // Everything after AS is copied verbatim, so ":x" in the body stays a local
                // variable.
                result.text += QStringView(sql).mid(i);
                break;
            }
            continue;
        }
        result.text += c;
        ++i;
    }
    return result;
}

} // namespace db
