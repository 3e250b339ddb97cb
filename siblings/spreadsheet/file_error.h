#pragma once
#include <string>

namespace zerkel {

// The reason of a failed file operation (an errno value), in Italian for
// the usual ones.
std::string systemReason(int error);

// ExportError (Failure::File): "Impossibile scrivere il file <path>: <reason>".
[[noreturn]] void throwWriteError(const std::string& path, int error);

} // namespace zerkel
