#pragma once
#include <QString>
#include <stdexcept>

namespace printlib {

// Why a print cannot go on, in Italian, for the error box that ends it.
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const QString& reason)
        : std::runtime_error(reason.toStdString())
    {
    }
    QString reason() const { return QString::fromStdString(what()); }
};

} // namespace printlib
