// The library's three C entry points. The caller passes Windows-1252 texts
// and reads results as numbers: no exception may leave these functions.
#include "ansi.h"
#include "biff8_writer.h"
#include "c_numbers.h"
#include "export_error.h"
#include "file_error.h"
#include "output_file.h"
#include "source.h"
#include "workbook_export.h"
#include "xlsx_writer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <sys/stat.h>

// C linkage and default visibility keep the three entry points exported with plain names.
#define ZERKEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace zerkel {

namespace {

enum class Format { Xls, Xlsx };

// The reason of the last failure, Windows-1252, valid until the next call.
std::string lastError;
// When even the reason could not be stored.
bool lastErrorLost = false;

// If converting or storing the reason throws, it is dropped and ZerkelUltimoErrore returns its
// fixed message instead.
void remember(const std::string& utf8) noexcept
{
    try {
        lastError = ansiFromUtf8(utf8);
        lastErrorLost = false;
    } catch (...) {
        lastError.clear();
        lastErrorLost = true;
    }
}

bool blank(const std::string& text)
{
    // An empty text has no non-blank character, so it also counts as blank.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The preset workbook is not merged into the export yet, but one that is
// named must be there, so a wrong name is never silently ignored.
void checkPreset(const std::string& preset)
{
    struct stat info {};
    // stat tells a missing path (ENOENT, or ENOTDIR when a part of the path is a file) from other
    // failures.
    if (stat(preset.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ExportError(Failure::Preset, "Il file Excel preimpostato " + preset + " non esiste");
        throw ExportError(Failure::Preset,
                          "Impossibile leggere il file Excel preimpostato " + preset + ": " + systemReason(errno));
    }
    if (!S_ISREG(info.st_mode))
        throw ExportError(Failure::Preset, "Il file Excel preimpostato " + preset + " non è un file");
    std::FILE* file = std::fopen(preset.c_str(), "rb");
    if (!file)
        throw ExportError(Failure::Preset,
                          "Impossibile leggere il file Excel preimpostato " + preset + ": " + systemReason(errno));
    // The file is opened only to prove it can be read.
    std::fclose(file);
}

int exportWorkbook(Format format, const char* sqlAnsi, const char* databaseAnsi, const char* folderAnsi,
                   const char* fileNameAnsi, const char* presetAnsi) noexcept
{
    try {
        // Cleared on entry, so after a success ZerkelUltimoErrore gives an empty text.
        lastError.clear();
        lastErrorLost = false;
        // Lives for the whole export and restores the thread's locale when the function returns or
        // throws.
        const CNumbers numbers;
        const std::string sql = utf8FromAnsi(sqlAnsi);
        const std::string database = utf8FromAnsi(databaseAnsi);
        const std::string folder = utf8FromAnsi(folderAnsi);
        const std::string fileName = utf8FromAnsi(fileNameAnsi);
        const std::string preset = utf8FromAnsi(presetAnsi);
        // Checked in this order, so only the first failing argument is reported; a blank folder is
        // passed on.
        if (blank(sql))
            throw ExportError(Failure::BadArguments, "Istruzione SQL non indicata");
        if (blank(fileName))
            throw ExportError(Failure::BadArguments, "Nome del file Excel non indicato");
        if (blank(database))
            throw ExportError(Failure::BadArguments, "Archivio non indicato");
        // An empty preset means none, while a preset made only of spaces is checked and fails.
        if (!preset.empty())
            checkPreset(preset);

        OutputFile output(folder, fileName);
        // The writer fills output's temporary path and puts its scratch files in the output
        // folder; commit runs only after finish returned.
        const auto writer = format == Format::Xls
            ? makeBiff8Writer(output.temporaryPath(), output.folder(), output.path())
            : makeXlsxWriter(output.temporaryPath(), output.folder(), output.path());
        std::size_t rows = 0;
        {
            // The connection ends before the file is put together.
            const auto source = openSource(database, sql);
            rows = exportRows(*source, *writer);
        }
        writer->finish();
        output.commit();
        // Negative values are failure codes, so a count past INT_MAX is returned as INT_MAX.
        return rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
    } catch (const ExportError& e) {
        remember(e.what());
        // ExportError alone returns its own code; every other exception falls through to Other.
        return static_cast<int>(e.failure());
    } catch (const std::bad_alloc&) {
        remember("Memoria insufficiente per l'esportazione");
    } catch (const std::exception& e) {
        remember(std::string("Errore imprevisto durante l'esportazione: ") + e.what());
    } catch (...) {
        remember("Errore imprevisto durante l'esportazione");
    }
    return static_cast<int>(Failure::Other);
}

} // namespace

} // namespace zerkel

ZERKEL_EXPORT int ExportXlsAnsi(const char* sql, const char* database, const char* folder, const char* fileName,
                                const char* preset)
{
    return zerkel::exportWorkbook(zerkel::Format::Xls, sql, database, folder, fileName, preset);
}

ZERKEL_EXPORT int ExportXlsXAnsi(const char* sql, const char* database, const char* folder, const char* fileName,
                                 const char* preset)
{
    return zerkel::exportWorkbook(zerkel::Format::Xlsx, sql, database, folder, fileName, preset);
}

ZERKEL_EXPORT const char* ZerkelUltimoErrore(void)
{
    // The pointer stays valid only until the next export call.
    return zerkel::lastErrorLost ? "Errore durante l'esportazione" : zerkel::lastError.c_str();
}
