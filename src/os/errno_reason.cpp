/*
 * Maps an errno value to a short Italian phrase for user messages, giving one wording to related
 * codes: EACCES with EPERM, EMFILE with ENFILE, ETXTBSY with EBUSY.
 */
#include "os/errno_reason.h"

#include <cerrno>

namespace os {

const char* errnoReason(int error)
{
    switch (error) {
    case ENOENT: return "cartella inesistente";
    case ENOTDIR: return "un elemento del percorso non è una cartella";
    case EACCES:
    case EPERM: return "permesso negato";
    case ENOSPC: return "disco pieno";
    case EDQUOT: return "quota del disco superata";
    case EROFS: return "disco o cartella in sola lettura";
    case EISDIR: return "esiste una cartella con questo nome";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EFBIG: return "file troppo grande";
    case EIO: return "errore di lettura o scrittura sul disco";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ETXTBSY:
    case EBUSY: return "file in uso";
    case EEXIST: return "il file esiste già";
    case ENOMEM: return "memoria insufficiente";
    case EXDEV: return "cartella su un altro disco";
    case ELOOP: return "troppi collegamenti simbolici nel percorso";
    // Any value not listed, zero included, gets the generic phrase, so every path returns a string
    // literal that lives for the whole program.
    default: return "errore del sistema";
    }
}

} // namespace os
