/*
 * Points HOME and the XDG folders at a private folder. It reuses the folder named in
 * VRUNDA_TEST_HOME when that exists; otherwise it makes one with mkdtemp and names it there for
 * child processes. The folder is removed on destruction only by the object that made it.
 */
#include "support/private_home.h"

#include <QDir>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace test_support {

namespace {

void setVariable(const char* name, const QString& value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

} // namespace

PrivateHome::PrivateHome()
{
    const QByteArray inherited = qgetenv("VRUNDA_TEST_HOME");
    if (!inherited.isEmpty() && QDir(QString::fromLocal8Bit(inherited)).exists()) {
        path_ = QString::fromLocal8Bit(inherited);
    } else {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/vrunda-test-home-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the new folder's
        // actual name.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a private home folder for the tests");
        path_ = QString::fromLocal8Bit(pattern);
        owned_ = true;
        setVariable("VRUNDA_TEST_HOME", path_);
    }
    setVariable("HOME", path_);
    setVariable("XDG_CONFIG_HOME", path_ + QStringLiteral("/.config"));
    setVariable("XDG_CACHE_HOME", path_ + QStringLiteral("/.cache"));
    setVariable("XDG_DATA_HOME", path_ + QStringLiteral("/.local/share"));
}

PrivateHome::~PrivateHome()
{
    if (owned_)
        QDir(path_).removeRecursively();
}

} // namespace test_support
