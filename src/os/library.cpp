#include "os/library.h"

#include "os/host_folder.h"
#include "os/native_path.h"

#include <dlfcn.h>

namespace os {

namespace {

// "Name.dll" and "Name" both stand for libName.so; a name that already is a
// shared object's file name is used as it is.
QString sharedObjectName(const QString& baseName)
{
    if (baseName.endsWith(QLatin1String(".so")) || baseName.contains(QLatin1String(".so.")))
        return baseName;
    QString name = baseName;
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        name.chop(4);
    return QStringLiteral("lib") + name + QStringLiteral(".so");
}

} // namespace

QStringList Library::candidates(const QString& windowsName)
{
    QString name = windowsName.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // A name with a folder is looked for in that folder only, as Windows does.
        const QString folder = NativePath(name.left(slash + 1)).path();
        return {folder + sharedObjectName(name.mid(slash + 1))};
    }
    // In the host folder the name matches without regard to case, as Windows
    // would find it; the loader's own search compares exactly.
    const QString file = sharedObjectName(name);
    return {NativePath(hostFolder() + file).path(), file};
}

Library::~Library()
{
    unload();
}

bool Library::load(const QString& windowsName)
{
    unload();
    QStringList errors;
    for (const QString& candidate : candidates(windowsName)) {
        handle_ = dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            error_.clear();
            return true;
        }
        errors << QString::fromLocal8Bit(dlerror());
    }
    error_ = errors.join(QStringLiteral("; "));
    return false;
}

bool Library::unload()
{
    if (!handle_)
        return true;
    const bool released = dlclose(handle_) == 0;
    handle_ = nullptr;
    if (!released)
        error_ = QString::fromLocal8Bit(dlerror());
    return released;
}

void* Library::symbol(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace os
