#pragma once
// The Windows-1252 code page, for text files written by Windows programs.
#include <QByteArray>
#include <QString>

namespace os {

QString fromWindows1252(const QByteArray& bytes);
// False (and out untouched) when text has a character the code page lacks.
bool toWindows1252(const QString& text, QByteArray& out);
// Appends text to out, each character the code page lacks written as
// `replacement`; returns how many were replaced.
qsizetype appendWindows1252(const QString& text, QByteArray& out, char replacement = '?');

// True when bytes are well-formed UTF-8 (an empty array is).
bool isValidUtf8(const QByteArray& bytes);

} // namespace os
