#include "query/condition_text.h"

#include <QStringList>
#include <algorithm>

namespace query {

namespace {

bool carattereNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The character at 1-based position p, or a null character outside the text.
QChar at1(const QString& s, int p)
{
    return p >= 1 && p <= s.size() ? s.at(p - 1) : QChar();
}

} // namespace

bool EstraiFormula(const QString& condizione, QString& formula)
{
    // CALC as a word of its own (a value to look for such as "calcio" is
    // no formula), found in the text as typed: a letter that grows when
    // upper-cased (ß) must not shift the formula.
    int calc = -1;
    for (int da = 0; (da = condizione.indexOf(QLatin1String("CALC"), da, Qt::CaseInsensitive)) >= 0; ++da) {
        const bool primaLibera = da == 0 || !carattereNome(condizione.at(da - 1));
        const bool dopoLibera = da + 4 >= condizione.size() || !carattereNome(condizione.at(da + 4));
        if (primaLibera && dopoLibera) {
            calc = da;
            break;
        }
    }
    if (calc < 0)
        return false;
    const QString resto = condizione.mid(calc + 4, 255);
    int livello = 0;
    int fine = 0;
    for (; fine < resto.size(); ++fine) {
        if (resto.at(fine) == QLatin1Char('('))
            ++livello;
        else if (resto.at(fine) == QLatin1Char(')') && --livello < 0)
            break;
    }
    formula = resto.left(fine);
    return true;
}

QString ConvertiDate(const QString& condizione)
{
    QString s = condizione;
    const QChar apice = QLatin1Char('\'');
    const QChar barra = QLatin1Char('/');
    int i = 1;
    // Room for the shortest date: the opening quote two before the "/", the
    // closing one five after ('1/2/03'), also at the very end of the text.
    while (i <= s.size()) {
        if (s.at(i - 1) != barra || !(i >= 3 && i + 5 <= s.size())) {
            ++i;
            continue;
        }
        int apertura = 0;
        if (at1(s, i - 2) == apice)
            apertura = i - 2;
        else if (at1(s, i - 3) == apice)
            apertura = i - 3;
        int chiusura = 0;
        if (at1(s, i + 2) == barra) {
            if (at1(s, i + 5) == apice)
                chiusura = i + 5;
            else if (at1(s, i + 7) == apice)
                chiusura = i + 7;
        } else if (at1(s, i + 3) == barra) {
            if (at1(s, i + 6) == apice)
                chiusura = i + 6;
            else if (at1(s, i + 8) == apice)
                chiusura = i + 8;
        }
        if (apertura == 0 || chiusura == 0) {
            ++i;
            continue;
        }
        const QStringList parti = s.mid(apertura, chiusura - apertura - 1).split(barra);
        // Only a day, a month and a year: any other quoted text with slashes
        // stays as typed.
        const bool data = parti.size() == 3 && std::all_of(parti.begin(), parti.end(), [](const QString& p) {
            return !p.isEmpty() && std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
        });
        if (!data) {
            ++i;
            continue;
        }
        s.replace(apertura, chiusura - apertura - 1, parti.at(1) + barra + parti.at(0) + barra + parti.at(2));
        i = chiusura + 1;
    }
    return s;
}

QString PrefissaCampo(const QString& condizione, const QString& nome)
{
    if (nome.isEmpty())
        return condizione;
    const QString alias = QStringLiteral("XX.");
    QString risultato;
    QChar virgolette; // the quote of the quoted text being copied, if any
    int i = 0;
    while (i < condizione.size()) {
        const QChar c = condizione.at(i);
        if (!virgolette.isNull()) {
            if (c == virgolette)
                virgolette = QChar();
            risultato += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            virgolette = c;
            risultato += c;
            ++i;
            continue;
        }
        const bool inizioNome = i == 0 || !carattereNome(condizione.at(i - 1));
        const int fine = i + static_cast<int>(nome.size());
        if (inizioNome && condizione.mid(i, nome.size()) == nome
            && (fine >= condizione.size() || !carattereNome(condizione.at(fine)))) {
            risultato += alias + nome;
            i = fine;
            continue;
        }
        risultato += c;
        ++i;
    }
    return risultato;
}

QString SostituisciSet(const QString& formula)
{
    const QString sostituto = QStringLiteral("(XX.\"Set\")");
    QString risultato = formula;
    int da = 0;
    int trovato;
    while ((trovato = risultato.indexOf(QLatin1String("(Set)"), da, Qt::CaseInsensitive)) >= 0) {
        risultato.replace(trovato, 5, sostituto);
        da = trovato + static_cast<int>(sostituto.size());
    }
    return risultato;
}

} // namespace query
