#pragma once
// What an export may write. Checked before anything is written: the folder
// and name the user typed, and files that no output may ever replace (a
// database the module has open, any archive, the INI files the programs
// read, the host program's own files: the module and its libraries, report
// projects, templates, pictures).
#include <QString>
#include <QStringList>

namespace output {

// Why the dialog's folder and name do not make a file to write, or empty
// when they do. cartella is as typed (Windows style), nome the bare name.
QString MotivoNomeNonValido(const QString& cartella, const QString& nome);

// Why the file at percorso (native) must not be written by an export, or
// empty. databaseAperti are the names (native paths) of the databases the
// module has open; cartellaHost is the host program's folder.
QString MotivoFileProtetto(const QString& percorso, const QStringList& databaseAperti, const QString& cartellaHost);

} // namespace output
