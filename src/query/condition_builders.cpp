#include "query/condition_builders.h"

#include "db/sql_text.h"
#include "os/format_settings.h"
#include "query/column_codes.h"
#include "query/condition_text.h"

namespace query {

namespace {

// The one or two comparisons of a range; a bound left empty is not written.
// Each bound is already in the form it takes in SQL.
QString confronti(const QString& nome, const QString& da, const QString& a)
{
    QString testo;
    if (!da.isEmpty())
        testo = QLatin1Char('(') + nome + QStringLiteral(">=") + da + QLatin1Char(')');
    if (!a.isEmpty()) {
        if (!testo.isEmpty())
            testo += QStringLiteral("AND");
        testo += QLatin1Char('(') + nome + QStringLiteral("<=") + a + QLatin1Char(')');
    }
    return testo;
}

bool tipoTesto(db::FieldType tipo)
{
    return tipo == db::FieldType::String || tipo == db::FieldType::Memo;
}

// The generator writes a typed condition in capitals, quoted values too:
// a text field is compared in capitals as well, so a value finds its rows
// in whatever letter case they were stored ("O'Neil", "Cassa").
QString lato(const QString& testo, db::FieldType tipo)
{
    return tipoTesto(tipo) && !testo.isEmpty() ? QStringLiteral("UPPER(") + testo + QLatin1Char(')') : testo;
}

// A bound of a range as SQL; an empty text is a bound not given.
bool limite(db::FieldType tipo, const QString& testo, QString& sql)
{
    if (testo.isEmpty()) {
        sql.clear();
        return true;
    }
    const std::optional<QString> valore = valoreSql(tipo, testo);
    if (valore)
        sql = *valore;
    return valore.has_value();
}

} // namespace

bool tipoDataOra(db::FieldType tipo)
{
    return tipo == db::FieldType::Date || tipo == db::FieldType::Time || tipo == db::FieldType::DateTime;
}

std::optional<QString> valoreSql(db::FieldType tipo, const QString& testo, QString* errore)
{
    if (CampoNumerico(tipo)) {
        os::TypedNumber numero;
        if (os::parseTypedNumber(testo, numero))
            return numero.sqlLiteral();
        if (errore)
            *errore = QStringLiteral("\"%1\" non è un numero: scrivere le cifre come 1.234,56").arg(testo);
        return std::nullopt;
    }
    if (tipoData(tipo)) {
        QDate data;
        if (os::textToDate(testo, data))
            return db::sqlQuoted(os::dateToText(data));
        if (errore)
            *errore = QStringLiteral("\"%1\" non è una data valida: scrivere gg/mm/aaaa").arg(testo);
        return std::nullopt;
    }
    return db::sqlQuoted(testo);
}

bool tipoData(db::FieldType tipo)
{
    return tipo == db::FieldType::Date || tipo == db::FieldType::DateTime;
}

QString modoRange(db::FieldType tipo)
{
    return tipoData(tipo) ? QStringLiteral("Data") : QStringLiteral("Valore");
}

std::optional<QString> condizioneRange(const QString& nome, db::FieldType tipo, const ValoriRange& valori)
{
    std::optional<QString> condizione;
    QString da;
    QString a;
    if (!valori.dataDa.isEmpty() || !valori.dataA.isEmpty()) {
        // The dates are read as dates whatever the field: a date-time field
        // takes them as the start of their day, a time field as typed.
        const db::FieldType tipoDate = tipo == db::FieldType::Time ? tipo : db::FieldType::Date;
        if (!limite(tipoDate, valori.dataDa, da) || !limite(tipoDate, valori.dataA, a))
            return std::nullopt;
        condizione = tipoDataOra(tipo) ? confronti(NomeSql(nome), da, a) : QString();
    }
    if (!valori.valoreDa.isEmpty() || !valori.valoreA.isEmpty()) {
        if (!limite(tipo, valori.valoreDa, da) || !limite(tipo, valori.valoreA, a))
            return std::nullopt;
        condizione = confronti(lato(NomeSql(nome), tipo), lato(da, tipo), lato(a, tipo));
    }
    return condizione;
}

std::optional<QString> condizioneValore(const QString& nome, db::FieldType tipo, const QString& valore)
{
    return confronto(nome, tipo, QStringLiteral("="), valore);
}

std::optional<QString> confronto(const QString& nome, db::FieldType tipo, const QString& operatore,
                                 const QString& valore, QString* errore)
{
    const std::optional<QString> scritto = valoreSql(tipo, valore, errore);
    if (!scritto)
        return std::nullopt;
    return QLatin1Char('(') + lato(NomeSql(nome), tipo) + operatore + lato(*scritto, tipo) + QLatin1Char(')');
}

QString condizioneFormula(const QString& formula, const QString& nomeRisposta)
{
    QString testo = QStringLiteral("(CALC (") + formula + QLatin1Char(')');
    if (!nomeRisposta.isEmpty())
        testo += QStringLiteral(" AS ") + nomeRisposta;
    return testo + QLatin1Char(')');
}

EsitoParentesi parentesi(const QString& condizione)
{
    if (condizione.isEmpty())
        return {QStringLiteral("("), true};
    if (condizione.startsWith(QLatin1Char('(')))
        return {condizione + QLatin1Char(')'), false};
    return {QLatin1Char('(') + condizione, true};
}

QString togliACapo(const QString& testo)
{
    QString unaRiga = testo;
    unaRiga.remove(QLatin1Char('\r'));
    unaRiga.remove(QLatin1Char('\n'));
    return unaRiga;
}

} // namespace query
