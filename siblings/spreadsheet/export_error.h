#pragma once
#include <stdexcept>
#include <string>

namespace zerkel {

// What an export returns for each kind of failure.
enum class Failure : int {
    BadArguments = -1,
    Database = -2,
    Preset = -3,
    File = -4,
    Other = -5,
};

// A failed export: its kind and the one-line Italian reason (UTF-8) that
// ZerkelUltimoErrore() hands back to the caller.
class ExportError : public std::runtime_error {
public:
    ExportError(Failure failure, const std::string& reason)
        : std::runtime_error(reason), failure_(failure) {}
    Failure failure() const { return failure_; }

private:
    Failure failure_;
};

} // namespace zerkel
