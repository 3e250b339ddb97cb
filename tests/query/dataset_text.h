#pragma once
// Data set contents as text, for comparing whole answers at once.
#include "db/dataset.h"

#include <QStringList>

// Every row, its fields' texts joined by "|".
inline QStringList righeTesto(db::DataSet& dati)
{
    QStringList testo;
    for (dati.first(); !dati.eof(); dati.next()) {
        QStringList valori;
        for (int i = 0; i < dati.fieldCount(); ++i)
            valori << dati.field(i)->asString();
        testo << valori.join(QLatin1Char('|'));
    }
    return testo;
}

// One field's text in every row.
inline QStringList colonna(db::DataSet& dati, const QString& campo)
{
    QStringList valori;
    for (dati.first(); !dati.eof(); dati.next())
        valori << dati.fieldByName(campo)->asString();
    return valori;
}
