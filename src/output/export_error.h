#pragma once
// A failed export, with the Italian text the user is shown.
#include <QString>
#include <stdexcept>

namespace output {

class ErroreEsportazione : public std::runtime_error {
public:
    explicit ErroreEsportazione(const QString& testo) : std::runtime_error(testo.toStdString()) {}
};

} // namespace output
