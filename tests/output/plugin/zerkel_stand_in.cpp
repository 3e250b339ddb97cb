// Stand-ins of the spreadsheet library for the module's tests, one per
// behaviour the module must report: a library recording its arguments and
// answering what the test asks (ZERKEL_REGISTRO, ZERKEL_COPIA,
// ZERKEL_RISULTATO), one without the export functions, one throwing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

#if defined(ZERKEL_SENZA_FUNZIONI)

EXPORT int ZerkelVersione()
{
    return 1;
}

#else

namespace {

std::string testo(const char* argomento)
{
    return argomento ? std::string(argomento) : std::string("(null)");
}

int esporta(const char* funzione, const char* sql, const char* database, const char* cartella, const char* file,
            const char* preimpostato)
{
#if defined(ZERKEL_ECCEZIONE)
    throw std::runtime_error("disco pieno");
#endif
    if (const char* registro = std::getenv("ZERKEL_REGISTRO")) {
        std::ofstream uscita(registro, std::ios::binary);
        // The SQL has line ends of its own: the arguments are set apart by
        // the record separator.
        const char separatore = '\x1e';
        uscita << funzione << separatore << testo(sql) << separatore << testo(database) << separatore
               << testo(cartella) << separatore << testo(file) << separatore << testo(preimpostato);
    }
    // The database the module hands over may be a file it deletes right
    // after the call: a copy keeps it for the test.
    if (const char* copia = std::getenv("ZERKEL_COPIA"); copia && database) {
        std::error_code errore;
        std::filesystem::copy_file(database, copia, std::filesystem::copy_options::overwrite_existing, errore);
    }
    const char* risultato = std::getenv("ZERKEL_RISULTATO");
    return risultato ? std::atoi(risultato) : 7;
}

} // namespace

EXPORT int ExportXlsAnsi(const char* sql, const char* database, const char* cartella, const char* file,
                         const char* preimpostato)
{
    return esporta("ExportXlsAnsi", sql, database, cartella, file, preimpostato);
}

EXPORT int ExportXlsXAnsi(const char* sql, const char* database, const char* cartella, const char* file,
                          const char* preimpostato)
{
    return esporta("ExportXlsXAnsi", sql, database, cartella, file, preimpostato);
}

// Windows-1252: "unità" ends in the single byte 0xE0.
EXPORT const char* ZerkelUltimoErrore()
{
    return "Cartella senza spazio: unit\xE0 piena";
}

#endif
