/*
 * Implements WorkbookWriter on libxlsxwriter. The constructor creates the workbook in
 * constant-memory mode with scratch files in the given folder, plus a bold format and three number
 * formats. beginSheet adds a worksheet, sets its widths and writes the bold title row; writeRow
 * writes each cell by its kind at the current row; finish closes the workbook, which writes the
 * file. Each library status passes through check, which turns failures into ExportError naming
 * reportPath_. A null workbook_ marks a finished writer for the destructor.
 */
#include "xlsx_writer.h"

#include "export_error.h"
#include "file_error.h"

#include <cerrno>

#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace zerkel {

namespace {

constexpr std::size_t kRowsPerSheet = LXW_ROW_MAX;
constexpr std::size_t kColumnsPerSheet = LXW_COL_MAX;

class XlsxWriter final : public WorkbookWriter {
public:
    XlsxWriter(const std::string& path, const std::string& scratchFolder, const std::string& reportPath)
        : scratchFolder_(scratchFolder), reportPath_(reportPath)
    {
        // Zero-initialised, so every option not set below keeps the library default.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        // Points into scratchFolder_'s buffer, so that member must stay unchanged while the
        // workbook lives.
        options.tmpdir = scratchFolder_.data();
        // Cleared so check reads only an errno that workbook_new_opt set.
        errno = 0;
        workbook_ = workbook_new_opt(path.c_str(), &options);
        // A null workbook is reported as a file-creation failure, so errno, when set, names the
        // cause.
        if (!workbook_)
            check(LXW_ERROR_CREATING_XLSX_FILE);
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        date_ = numberFormat("dd/mm/yyyy");
        dateTime_ = numberFormat("dd/mm/yyyy hh:mm:ss");
        time_ = numberFormat("hh:mm:ss");
    }

    ~XlsxWriter() override
    {
        // Never finished: freed without writing a file nobody will use. The
        // library frees a sheet without closing the scratch file its rows
        // went to, which would hold its descriptor and disk space until the
        // host program ends.
        if (!workbook_)
            return;
        for (lxw_worksheet* sheet : sheets_) {
            // Only sheets whose scratch file is still open; the pointer is cleared so it is not
            // closed twice.
            if (sheet->optimize_tmpfile) {
                std::fclose(sheet->optimize_tmpfile);
                sheet->optimize_tmpfile = nullptr;
            }
        }
        lxw_workbook_free(workbook_);
    }

    std::size_t rowsPerSheet() const override { return kRowsPerSheet; }

    void beginSheet(const std::string& name, const std::vector<std::string>& titles,
                    const std::vector<double>& widths) override
    {
        // Checked before the sheet is added, so an answer that is too wide leaves no empty sheet
        // behind.
        if (titles.size() > kColumnsPerSheet)
            throw ExportError(Failure::Other, "Un foglio .xlsx contiene al massimo " + std::to_string(kColumnsPerSheet)
                                                  + " colonne: la SELECT ne ha " + std::to_string(titles.size()));
        sheet_ = workbook_add_worksheet(workbook_, name.c_str());
        if (!sheet_)
            throw ExportError(Failure::Other, "Impossibile aggiungere il foglio " + name + " al file " + reportPath_);
        sheets_.push_back(sheet_);
        for (std::size_t i = 0; i < widths.size(); ++i)
            check(worksheet_set_column(sheet_, column(i), column(i), widths[i], nullptr));
        // Titles go on row 0 of each new sheet; data starts at row 1.
        row_ = 0;
        for (std::size_t i = 0; i < titles.size(); ++i)
            check(worksheet_write_string(sheet_, row_, column(i), titles[i].c_str(), bold_));
        ++row_;
    }

    void writeRow(const std::vector<Cell>& row) override
    {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Cell& cell = row[i];
            switch (cell.kind) {
            // Empty cells and empty texts are left unwritten, so the cell stays blank.
            case CellKind::Empty:
                break;
            case CellKind::Number:
                check(worksheet_write_number(sheet_, row_, column(i), cell.number, nullptr));
                break;
            case CellKind::Text:
                if (!cell.text.empty())
                    check(worksheet_write_string(sheet_, row_, column(i), cell.text.c_str(), nullptr));
                break;
            case CellKind::Boolean:
                // A boolean cell carries its value in number: any nonzero value is true.
                check(worksheet_write_boolean(sheet_, row_, column(i), cell.number != 0, nullptr));
                break;
            case CellKind::Date:
                // The three time kinds write the same number and differ only in the format that
                // displays it.
                check(worksheet_write_number(sheet_, row_, column(i), cell.number, date_));
                break;
            case CellKind::DateTime:
                check(worksheet_write_number(sheet_, row_, column(i), cell.number, dateTime_));
                break;
            case CellKind::Time:
                check(worksheet_write_number(sheet_, row_, column(i), cell.number, time_));
                break;
            }
        }
        // Advances even when every cell was empty, so a blank record keeps its own row.
        ++row_;
    }

    void finish() override
    {
        // A stale errno must not name the cause of a failure it did not make.
        errno = 0;
        const lxw_error result = workbook_close(workbook_);
        // workbook_close also frees the workbook, so the pointer is cleared before check may
        // throw, and the destructor then skips it.
        workbook_ = nullptr;
        check(result);
    }

private:
    lxw_format* numberFormat(const char* pattern)
    {
        lxw_format* format = workbook_add_format(workbook_);
        format_set_num_format(format, pattern);
        return format;
    }

    static lxw_col_t column(std::size_t index) { return static_cast<lxw_col_t>(index); }

    // The library's own texts are English and name its internals ("Zip
    // generic error ZIP_ERRNO"): its file failures are told by errno.
    void check(lxw_error result) const
    {
        if (result == LXW_NO_ERROR)
            return;
        const int error = errno;
        switch (result) {
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            // With errno set, the path and that code go to throwWriteError; otherwise a generic
            // write message is thrown.
            if (error != 0)
                throwWriteError(reportPath_, error);
            throw ExportError(Failure::File, "Impossibile scrivere il file " + reportPath_ + ": scrittura non riuscita");
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            throw ExportError(Failure::File, "Impossibile scrivere il file " + reportPath_ + ": memoria insufficiente");
        default:
            // Any other status becomes an internal error carrying its numeric code.
            throw ExportError(Failure::Other, "Errore interno nella scrittura del file " + reportPath_ + " (codice "
                                                  + std::to_string(static_cast<int>(result)) + ")");
        }
    }

    std::string scratchFolder_;
    std::string reportPath_;
    lxw_workbook* workbook_ = nullptr;
    // Every sheet added, for the destructor's scratch-file cleanup; sheet_ is only the one rows go
    // to.
    std::vector<lxw_worksheet*> sheets_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_format* time_ = nullptr;
    // Next row to write on sheet_, reset by beginSheet.
    lxw_row_t row_ = 0;
};

} // namespace

std::unique_ptr<WorkbookWriter> makeXlsxWriter(const std::string& path, const std::string& scratchFolder,
                                               const std::string& reportPath)
{
    return std::make_unique<XlsxWriter>(path, scratchFolder, reportPath);
}

} // namespace zerkel
