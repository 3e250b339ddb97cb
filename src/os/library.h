#pragma once
#include <QString>
#include <QStringList>

namespace os {

// A shared library loaded by its Windows name: "Name.dll" or "Name" is looked
// up as libName.so in the host folder, then through the loader's search path.
// Unloaded when the object is destroyed.
class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool load(const QString& windowsName);
    bool isLoaded() const { return handle_ != nullptr; }
    // False (with errorText()) when the loader refuses to let it go.
    bool unload();
    // Null when the library is not loaded or has no such symbol.
    void* symbol(const char* name) const;
    // The loader's message for the last failure.
    const QString& errorText() const { return error_; }

    // File names tried for a Windows name, in order.
    static QStringList candidates(const QString& windowsName);

    template <typename Fn>
    Fn function(const char* name) const { return reinterpret_cast<Fn>(symbol(name)); }

private:
    void* handle_ = nullptr;
    QString error_;
};

} // namespace os
