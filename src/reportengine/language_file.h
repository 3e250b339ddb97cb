#pragma once
// The engine's language files: the texts of its own windows, one file per
// engine language, beside the host program:
//
//   <host folder>/reportengine/ll_default.lng   language -1, the default
//   <host folder>/reportengine/ll_<n>.lng       language n (0..41)
//
// A file is UTF-8 text, one "key=value" a line; blank lines and lines
// starting with "#" are ignored. A job cannot open without the file of its
// language; a key the file lacks falls back to the engine's built-in
// Italian text.
#include <QHash>
#include <QString>
#include <optional>

namespace reportengine {

class LanguageTexts {
public:
    // The file for engine language (-1 for the default).
    static QString fileFor(int language);
    // The texts of language; nullopt when its file is missing or unreadable.
    static std::optional<LanguageTexts> load(int language);

    // The text of key, or fallback when the file does not give it.
    QString text(const char* key, const QString& fallback) const;

private:
    QHash<QString, QString> texts_;
};

} // namespace reportengine
