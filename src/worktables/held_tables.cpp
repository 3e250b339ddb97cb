#include "worktables/held_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace worktables {

namespace {

QHash<QString, WorkTable*>& holders()
{
    static QHash<QString, WorkTable*> table;
    return table;
}

// One spelling per file: links and "." or ".." resolved while the file
// exists, so the holder's path and a reader's path meet.
QString key(const QString& nativePath)
{
    const QFileInfo info(nativePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

WorkTable* holderOf(const QString& nativePath)
{
    if (nativePath.isEmpty())
        return nullptr;
    return holders().value(key(nativePath), nullptr);
}

void registerHolder(const QString& nativePath, WorkTable* holder)
{
    unregisterHolder(holder);
    holders().insert(key(nativePath), holder);
}

void unregisterHolder(const WorkTable* holder)
{
    auto& all = holders();
    for (auto it = all.begin(); it != all.end();) {
        if (it.value() == holder)
            it = all.erase(it);
        else
            ++it;
    }
}

} // namespace worktables
