#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure of the data layer. For database errors the text is Firebird's own
// formatted status; sqlCode/gdsCode are 0 for errors raised by this layer.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int sqlCode = 0, long gdsCode = 0);
    QString message() const { return QString::fromUtf8(what()); }
    int sqlCode() const { return sqlCode_; }
    long gdsCode() const { return gdsCode_; }
    // Another transaction holds what this one wanted to change (a no-wait
    // transaction meets the lock at once).
    bool isLockConflict() const;

private:
    int sqlCode_;
    long gdsCode_;
};

} // namespace db
