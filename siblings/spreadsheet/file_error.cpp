#include "file_error.h"

#include "export_error.h"

#include <cerrno>
#include <cstring>

namespace zerkel {

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT: return "la cartella o il file non esiste";
    case ENOTDIR: return "il percorso non è una cartella";
    case EACCES:
    case EPERM: return "accesso negato";
    case ENOSPC: return "spazio su disco esaurito";
    case EDQUOT: return "quota del disco superata";
    case EROFS: return "il disco è di sola lettura";
    case EISDIR: return "esiste una cartella con questo nome";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EFBIG: return "file troppo grande";
    case EIO: return "errore di lettura o scrittura sul disco";
    default: return std::strerror(error);
    }
}

void throwWriteError(const std::string& path, int error)
{
    throw ExportError(Failure::File, "Impossibile scrivere il file " + path + ": " + systemReason(error));
}

} // namespace zerkel
