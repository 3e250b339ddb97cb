#pragma once
// The shipped report templates copied into a test's program folder, where
// the module looks for them ("<bin>\report\...").
#include "support/temp_host.h"

#include <QDir>
#include <QFile>

inline void copiaModelli(const test_support::TempHost& host)
{
    const QDir modelli(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/report"));
    QDir().mkpath(host.filePath(QStringLiteral("report")));
    for (const QString& nome : modelli.entryList(QDir::Files))
        QFile::copy(modelli.filePath(nome), host.filePath(QStringLiteral("report/") + nome));
}
