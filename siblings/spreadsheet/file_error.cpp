/*
 * Failed file writes all get one message shape: the workbook's path, then the reason
 * os::errnoReason gives for the errno value.
 */
#include "file_error.h"

#include "export_error.h"

#include "os/errno_reason.h"

namespace zerkel {

std::string systemReason(int error)
{
    return os::errnoReason(error);
}

void throwWriteError(const std::string& path, int error)
{
    throw ExportError(Failure::File, "Impossibile scrivere il file " + path + ": " + systemReason(error));
}

} // namespace zerkel
