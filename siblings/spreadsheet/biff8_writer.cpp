/*
 * Implements WorkbookWriter for .xls files. Each sheet's records go to one shared sheets spool
 * while their texts fill the shared string table, and finish() assembles the workbook stream
 * inside a Compound File. The globals come first but name the sheets' final offsets. So finish()
 * first measures the globals head and places the string table, its EXTSST and EOF after it. It
 * then shifts every sheet's recorded position past them and only then builds the head it writes.
 * writeRow needs a sheet begun first.
 */
#include "biff8_writer.h"

#include "biff8_globals.h"
#include "biff8_sheet.h"
#include "biff8_sst.h"
#include "compound_file.h"
#include "export_error.h"
#include "file_error.h"
#include "spool_file.h"

#include <cerrno>
#include <optional>

namespace zerkel {

namespace {

using namespace biff8;

constexpr std::size_t kRowsPerSheet = 65536;
constexpr std::size_t kColumnsPerSheet = 256;

class Biff8Writer final : public WorkbookWriter {
public:
    Biff8Writer(const std::string& path, const std::string& scratchFolder, const std::string& reportPath)
        : path_(path), reportPath_(reportPath), sheetsSpool_(scratchFolder, reportPath),
          strings_(scratchFolder, reportPath)
    {
    }

    std::size_t rowsPerSheet() const override { return kRowsPerSheet; }

    void beginSheet(const std::string& name, const std::vector<std::string>& titles,
                    const std::vector<double>& widths) override
    {
        if (titles.size() > kColumnsPerSheet)
            throw ExportError(Failure::Other, "Un foglio .xls contiene al massimo " + std::to_string(kColumnsPerSheet)
                                                  + " colonne: la SELECT ne ha " + std::to_string(titles.size()));
        // Closing the previous sheet first puts the new sheet's BOF right after its EOF.
        endSheet();
        // sheets_ is still empty only for the first sheet, so only that sheet gets the selected
        // flag.
        sheet_.emplace(sheetsSpool_, strings_, sheets_.empty(), titles, widths);
        // The position is an offset in the sheets spool; finish() moves it to where the spool
        // lands in the stream.
        sheets_.push_back({name, static_cast<std::uint32_t>(sheet_->start())});
    }

    void writeRow(const std::vector<Cell>& row) override
    {
        // Found out here rather than after writing gigabytes in vain.
        if (sheetsSpool_.size() + strings_.size() > kMaxCompoundStream)
            throw tooLarge();
        sheet_->writeRow(row);
    }

    void finish() override
    {
        endSheet();
        strings_.finish();

        // The globals: their head (whose size the sheets' positions do not
        // change), the string table, its index, EOF; then the sheets.
        const std::uint64_t headSize = globalsHead(sheets_).size();
        // The string table follows the head directly, so its stream position is headSize.
        const Bytes extSst = strings_.extSstRecord(headSize);
        Bytes eof;
        appendRecord(eof, kEof, Bytes());
        const std::uint64_t sheetsAt = headSize + strings_.size() + extSst.size() + eof.size();
        const std::uint64_t total = sheetsAt + sheetsSpool_.size();
        if (total > kMaxCompoundStream)
            throw tooLarge();
        for (SheetEntry& sheet : sheets_)
            sheet.position += static_cast<std::uint32_t>(sheetsAt);
        const Bytes head = globalsHead(sheets_);

        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (!out)
            throwWriteError(reportPath_, errno);
        bool written = false;
        int error = 0;
        try {
            // The callback writes exactly total bytes: head, table, EXTSST, EOF, then the sheets,
            // which is what writeCompoundFile requires.
            written = writeCompoundFile(out, u"Workbook", total, [&]() {
                write(out, head);
                strings_.copyTo(out);
                write(out, extSst);
                write(out, eof);
                sheetsSpool_.copyTo(out);
            });
            if (!written)
                error = errno;
        } catch (...) {
            // A write in the callback throws on failure; the file is closed before the exception
            // goes on.
            std::fclose(out);
            throw;
        }
        // A failed close counts only when everything before it succeeded, so the earlier errno is
        // the one reported.
        if (std::fclose(out) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written)
            throwWriteError(reportPath_, error);
    }

private:
    ExportError tooLarge() const
    {
        return ExportError(Failure::Other,
                           "Il file " + reportPath_ + " supererebbe la dimensione massima di un file .xls (2 GB)");
    }

    void endSheet()
    {
        // It does nothing when no sheet is open, and the reset keeps finish() from ending the same
        // sheet twice.
        if (sheet_)
            sheet_->end();
        sheet_.reset();
    }

    void write(std::FILE* out, const Bytes& bytes) const
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            throwWriteError(reportPath_, errno);
    }

    std::string path_;
    std::string reportPath_;
    SpoolFile sheetsSpool_;
    SharedStrings strings_;
    std::vector<SheetEntry> sheets_;
    std::optional<SheetStream> sheet_;
};

} // namespace

std::unique_ptr<WorkbookWriter> makeBiff8Writer(const std::string& path, const std::string& scratchFolder,
                                                const std::string& reportPath)
{
    return std::make_unique<Biff8Writer>(path, scratchFolder, reportPath);
}

} // namespace zerkel
