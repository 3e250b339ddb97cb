#pragma once
// A folder written the Windows way, ready to have a file name appended.
#include <QString>

namespace output {

// The folder with its final "\" (one written with "/" keeps its own); an
// empty folder stays empty, so a bare file name stays bare.
inline QString ConBarraFinale(const QString& cartella)
{
    if (cartella.isEmpty() || cartella.endsWith(QLatin1Char('\\')) || cartella.endsWith(QLatin1Char('/')))
        return cartella;
    return cartella + QLatin1Char('\\');
}

} // namespace output
