#pragma once
#include <QString>
#include <QStringList>

namespace os {

// A value as an INI line holds it: a line break becomes the symbol for it,
// so that the value starts no line, section or key of its own. IniFile
// writes values this way and reads them back as they were.
QString iniLineValue(QString value);

// An INI file with Windows semantics: sections and keys compare without
// regard to letter case, a missing file, section or key reads as empty, and
// every write goes to disk at once, creating the file, section and key as
// needed while keeping every other line as it was. The path is a
// Windows-style path (mapped through NativePath).
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Line breaks in a value are written so that they start no line (and
    // read back as they were); a line break in a section or key name counts
    // as a blank. Returns false when the file cannot be written, or when the
    // section holds "]" or the key holds "=" or starts with "[" or ";":
    // those would read back as another section or key.
    bool writeString(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

private:
    QString path_;
};

} // namespace os
