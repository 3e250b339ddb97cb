#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace db {

// One entry of the engine's status: its gds code and the arguments that
// came with it, strings and numbers in their own order.
struct StatusEntry {
    long code = 0;
    QStringList strings;
    QList<long> numbers;
    long systemError = 0; // the operating system's error number, when given
};

// A failure of the data layer. For database errors the text is Firebird's own
// formatted status; sqlCode/gdsCode are 0 for errors raised by this layer,
// whose text is already written for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int sqlCode = 0, long gdsCode = 0, QList<StatusEntry> status = {});
    QString message() const { return QString::fromUtf8(what()); }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }
    const QList<StatusEntry>& status() const { return status_; }
    // The failure came from the engine (its text is English and technical).
    bool fromEngine() const { return gdsCode_ != 0 || sqlCode_ != 0 || !status_.isEmpty(); }
    // Another transaction holds what this one wanted to change (a no-wait
    // transaction meets the lock at once).
    bool isLockConflict() const;

private:
    int sqlCode_;
    long gdsCode_;
    QList<StatusEntry> status_;
};

// What a user reads about `error`, in Italian: the engine's failures as a
// reason in plain words (the field and its length for a text too long, the
// table for a missing one, ...), this layer's own errors as they are. The
// engine's text never appears in it; userText() writes it to the log.
QString userReason(const Error& error);
// userReason(), after writing the engine's own text to the log (stderr).
QString userText(const Error& error);

} // namespace db
