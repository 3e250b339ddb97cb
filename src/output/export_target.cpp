/*
 * Decides whether an export may write a path, and says why not in Italian. MotivoNomeNonValido
 * checks the typed folder and bare name. MotivoFileProtetto then checks the resolved file in a
 * fixed order: an existing folder, an open database, an archive suffix, a configuration file name,
 * and a program file inside the host folder. The first check that fails supplies the message, and
 * an empty text means the path may be written.
 */
#include "output/export_target.h"

#include <QDir>
#include <QFileInfo>

namespace output {

namespace {

// Archives and the configuration the programs read, wherever they lie.
bool fileDiConfigurazione(const QFileInfo& file)
{
    // The name is compared in lower case, so "TREVKAN.INI" and "Dati.ini" are caught in any
    // folder.
    const QString nome = file.fileName().toLower();
    return nome == QLatin1String("dati.ini") || nome == QLatin1String("trevkan.ini");
}

bool archivio(const QFileInfo& file)
{
    const QString suffisso = file.suffix().toLower();
    return suffisso == QLatin1String("fdb") || suffisso == QLatin1String("gdb");
}

// Inside the host's folder: its program, the module and libraries, report
// projects and templates, pictures, language and INI files.
bool fileDelProgramma(const QFileInfo& file)
{
    static const QStringList suffissi = {QStringLiteral("so"),  QStringLiteral("dll"), QStringLiteral("exe"),
                                         QStringLiteral("lst"), QStringLiteral("rpt"), QStringLiteral("ini"),
                                         QStringLiteral("ico"), QStringLiteral("bmp"), QStringLiteral("lng")};
    // A versioned library such as "libx.so.1" has suffix "1", so the ".so." test catches it.
    if (suffissi.contains(file.suffix().toLower()) || file.fileName().contains(QLatin1String(".so.")))
        return true;
    // A file that does not exist yet is never treated as executable.
    return file.exists() && file.isExecutable();
}

bool dentro(const QString& percorso, const QString& cartella)
{
    if (cartella.isEmpty())
        return false;
    // cleanPath drops any trailing "/", and one is added back, so "/opt/app2/x" is not taken as
    // inside "/opt/app".
    const QString base = QDir::cleanPath(cartella) + QLatin1Char('/');
    return percorso.startsWith(base);
}

// The real path of a file that may not exist yet: its folder resolved,
// links included, and the name appended.
QString percorsoReale(const QFileInfo& file)
{
    // An existing file is resolved completely, links in its own name included.
    if (file.exists())
        return file.canonicalFilePath();
    const QString cartella = file.absoluteDir().canonicalPath();
    // When the folder itself does not exist, its canonical path is empty and the unresolved
    // absolute path is used instead.
    return cartella.isEmpty() ? file.absoluteFilePath() : cartella + QLatin1Char('/') + file.fileName();
}

} // namespace

QString MotivoNomeNonValido(const QString& cartella, const QString& nome)
{
    if (cartella.trimmed().isEmpty())
        return QStringLiteral("Indicare la cartella in cui esportare il file");
    if (nome.trimmed().isEmpty())
        return QStringLiteral("Indicare il nome del file da esportare: non può essere vuoto o di soli spazi");
    // "." and ".." are refused even when padded with spaces, since each would name a folder rather
    // than a file.
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.trimmed() == QLatin1String(".")
        || nome.trimmed() == QLatin1String(".."))
        return QStringLiteral("Il nome del file \"%1\" non può contenere una cartella").arg(nome);
    return QString();
}

QString MotivoFileProtetto(const QString& percorso, const QStringList& databaseAperti, const QString& cartellaHost)
{
    const QFileInfo file(percorso);
    const QString nativo = QDir::toNativeSeparators(percorso);
    // An existing folder at that path is refused before any other check.
    if (file.isDir())
        return QStringLiteral("Impossibile scrivere il file %1: esiste una cartella con questo nome").arg(nativo);
    const QString reale = percorsoReale(file);
    for (const QString& database : databaseAperti) {
        const QFileInfo aperto(database);
        // Both sides are canonical paths, so another spelling of, or a link to, an open database
        // is still caught; listed names that do not exist are skipped.
        if (aperto.exists() && aperto.canonicalFilePath() == reale)
            return QStringLiteral("Il file %1 è un archivio aperto dal programma e non può essere sostituito")
                .arg(nativo);
    }
    if (archivio(file))
        return QStringLiteral("Il file %1 è un archivio: un'esportazione non può scriverlo").arg(nativo);
    if (fileDiConfigurazione(file))
        return QStringLiteral("Il file %1 è un file di configurazione del programma: un'esportazione non può scriverlo")
            .arg(nativo);
    // An empty or missing host folder gives an empty canonical path, and dentro then returns
    // false, so the program-file check does not apply.
    const QString host = QDir(cartellaHost).canonicalPath();
    if (dentro(reale, host) && fileDelProgramma(file))
        return QStringLiteral("Il file %1 appartiene al programma: un'esportazione non può scriverlo").arg(nativo);
    return QString();
}

} // namespace output
