#include "query/condition_text.h"

#include "db/sql_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace query {

namespace {

bool carattereNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Each quoted text, quoted name and comment of the text, as the data layer's
// scanner finds them: start and end (just past it).
template <typename Fn>
void perOgniLetterale(const QString& testo, Fn fn)
{
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const qsizetype fine = db::skipQuotedOrComment(testo, i);
        if (fine == i)
            continue;
        fn(i, fine);
        i = fine - 1;
    }
}

bool soloCifre(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString FuoriApici(const QString& testo)
{
    QString fuori = testo;
    perOgniLetterale(testo, [&](qsizetype inizio, qsizetype fine) {
        // The quotes stay, so a quoted text still reads as one; a comment
        // goes whole.
        const QChar apertura = testo.at(inizio);
        const bool apici = apertura == QLatin1Char('\'') || apertura == QLatin1Char('"');
        const bool chiuso = apici && fine - inizio >= 2 && testo.at(fine - 1) == apertura;
        for (qsizetype k = inizio + (apici ? 1 : 0); k < fine - (chiuso ? 1 : 0); ++k)
            fuori[k] = QLatin1Char(' ');
    });
    return fuori;
}

bool ContieneFuoriApici(const QString& testo, const QString& parola)
{
    return FuoriApici(testo).contains(parola, Qt::CaseInsensitive);
}

bool NominaTabella(const QString& condizione)
{
    const QString fuori = FuoriApici(condizione);
    for (qsizetype i = 1; i + 1 < fuori.size(); ++i) {
        if (fuori.at(i) != QLatin1Char('.'))
            continue;
        const QChar dopo = fuori.at(i + 1);
        if (!dopo.isLetter() && dopo != QLatin1Char('_') && dopo != QLatin1Char('"'))
            continue;
        // A quoted name before the stop, or a name that starts with a letter
        // (the digits of "1.5" start no name).
        if (fuori.at(i - 1) == QLatin1Char('"'))
            return true;
        qsizetype inizio = i;
        while (inizio > 0 && carattereNome(fuori.at(inizio - 1)))
            --inizio;
        if (inizio < i && (fuori.at(inizio).isLetter() || fuori.at(inizio) == QLatin1Char('_')))
            return true;
    }
    return false;
}

QString NomeSql(const QString& nome)
{
    static const QRegularExpression semplice(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    const qsizetype punto = nome.indexOf(QLatin1Char('.'));
    const QString campo = nome.mid(punto + 1);
    const QString scritto = semplice.match(campo).hasMatch() ? campo : db::sqlIdentifier(campo);
    return nome.left(punto + 1) + scritto;
}

QString MaiuscoloFuoriNomi(const QString& testo)
{
    QString risultato = testo.toUpper();
    // Upper-casing can change a text's length (ß): then the names are
    // looked for in the text as typed and copied back whole.
    if (risultato.size() != testo.size())
        return risultato;
    perOgniLetterale(testo, [&](qsizetype inizio, qsizetype fine) {
        if (testo.at(inizio) == QLatin1Char('"'))
            risultato.replace(inizio, fine - inizio, testo.mid(inizio, fine - inizio));
    });
    return risultato;
}

bool EstraiFormula(const QString& condizione, QString& formula)
{
    // CALC as a word of its own (a value to look for such as "calcio" is
    // no formula), found in the text as typed: a letter that grows when
    // upper-cased (ß) must not shift the formula.
    const QString fuori = FuoriApici(condizione);
    int calc = -1;
    for (int da = 0; (da = fuori.indexOf(QLatin1String("CALC"), da, Qt::CaseInsensitive)) >= 0; ++da) {
        const bool primaLibera = da == 0 || !carattereNome(fuori.at(da - 1));
        const bool dopoLibera = da + 4 >= fuori.size() || !carattereNome(fuori.at(da + 4));
        if (primaLibera && dopoLibera) {
            calc = da;
            break;
        }
    }
    if (calc < 0)
        return false;
    // Brackets are counted outside quoted texts; the formula is copied as
    // typed.
    const QString resto = fuori.mid(calc + 4, 255);
    int livello = 0;
    int fine = 0;
    for (; fine < resto.size(); ++fine) {
        if (resto.at(fine) == QLatin1Char('('))
            ++livello;
        else if (resto.at(fine) == QLatin1Char(')') && --livello < 0)
            break;
    }
    formula = condizione.mid(calc + 4, fine);
    return true;
}

QString ConvertiDate(const QString& condizione)
{
    QString s = condizione;
    const QChar barra = QLatin1Char('/');
    // A rewritten date keeps its length, so the places found stay right.
    QList<std::pair<qsizetype, qsizetype>> date;
    perOgniLetterale(condizione, [&](qsizetype inizio, qsizetype fine) {
        if (condizione.at(inizio) != QLatin1Char('\'') || fine - inizio < 2
            || condizione.at(fine - 1) != QLatin1Char('\''))
            return;
        const QStringList parti = condizione.mid(inizio + 1, fine - inizio - 2).split(barra);
        if (parti.size() != 3 || parti.at(0).size() > 2 || parti.at(1).size() > 2
            || (parti.at(2).size() != 2 && parti.at(2).size() != 4)
            || !std::all_of(parti.begin(), parti.end(), soloCifre))
            return;
        date.append({inizio + 1, fine - inizio - 2});
    });
    for (const auto& [inizio, lunghezza] : date) {
        const QStringList parti = s.mid(inizio, lunghezza).split(barra);
        s.replace(inizio, lunghezza, parti.at(1) + barra + parti.at(0) + barra + parti.at(2));
    }
    return s;
}

QString PrefissaCampo(const QString& condizione, const QString& nome)
{
    if (nome.isEmpty())
        return condizione;
    const QString fuori = FuoriApici(condizione);
    const QString alias = QStringLiteral("XX.");
    const QString quotato = NomeSql(nome);
    QString risultato;
    qsizetype i = 0;
    while (i < condizione.size()) {
        const qsizetype fineLetterale = db::skipQuotedOrComment(condizione, i);
        if (fineLetterale != i) {
            const QString letterale = condizione.mid(i, fineLetterale - i);
            // The field's own quoted name, not already after a table's.
            if (letterale == quotato && quotato.startsWith(QLatin1Char('"'))
                && (i == 0 || condizione.at(i - 1) != QLatin1Char('.')))
                risultato += alias;
            risultato += letterale;
            i = fineLetterale;
            continue;
        }
        const bool inizioNome = i == 0 || !carattereNome(fuori.at(i - 1));
        const qsizetype fine = i + nome.size();
        if (inizioNome && fuori.mid(i, nome.size()).compare(nome, Qt::CaseInsensitive) == 0
            && (fine >= fuori.size() || !carattereNome(fuori.at(fine)))) {
            risultato += alias + condizione.mid(i, nome.size());
            i = fine;
            continue;
        }
        risultato += condizione.at(i);
        ++i;
    }
    return risultato;
}

QString SostituisciSet(const QString& formula)
{
    const QString sostituto = QStringLiteral("(XX.\"Set\")");
    const QString fuori = FuoriApici(formula);
    QList<qsizetype> posizioni;
    for (qsizetype da = 0; (da = fuori.indexOf(QLatin1String("(Set)"), da, Qt::CaseInsensitive)) >= 0; da += 5)
        posizioni.prepend(da);
    QString risultato = formula;
    for (const qsizetype p : posizioni)
        risultato.replace(p, 5, sostituto);
    return risultato;
}

} // namespace query
