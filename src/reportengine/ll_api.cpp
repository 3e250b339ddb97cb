/*
 * Implements a C-style job interface over the report engine, keeping jobs in a process-wide map
 * keyed by job number. Each job holds its language texts, options, notification callback, variable
 * and field definitions and at most one print run. A print starts with LlPrintWithBoxStartA, which
 * reads and checks the project. LlPrintOptionsDialogA and LlPrintSetOption may follow, then
 * LlPrint starts each page, LlPrintFields places each record, and LlPrintEnd writes or discards
 * the output. A preview run writes a PDF and a print record next to the project for
 * LlPreviewDisplayA to show. Strings cross the interface as Windows-1252 bytes, and most entry
 * points turn any exception into a result code.
 */
#include "reportengine/ll_api.h"

#include "os/native_path.h"
#include "os/windows_1252.h"
#include "printengine/print_dialog.h"
#include "reportengine/definitions.h"
#include "reportengine/designer_window.h"
#include "reportengine/language_file.h"
#include "reportengine/page_printer.h"
#include "reportengine/preview_window.h"
#include "reportengine/print_record.h"
#include "reportengine/print_options_dialog.h"
#include "reportengine/progress_box.h"
#include "reportengine/report_layout.h"
#include "ui/file_dialog.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <cstring>
#include <map>
#include <memory>

namespace reportengine {

namespace {

// One print, from LlPrintWithBoxStartA to LlPrintEnd.
struct PrintRun {
    ReportLayout layout;
    // Derived from the project path; LlPreviewDisplayA and LlPreviewDeleteFilesA derive the same
    // name.
    QString previewPath;
    bool toPreview = true;
    // Set by the options dialog when printing to paper, or made with default settings at the first
    // LlPrint.
    std::unique_ptr<QPrinter> printer;
    // Null until the first LlPrint; once set, the options dialog is refused.
    std::unique_ptr<PagePrinter> pages;
    // What a preview's pages were drawn with, for printing from the preview.
    std::unique_ptr<PrintRecorder> record;
    // Only made when a QApplication exists, so a run without widgets cannot be stopped.
    std::unique_ptr<ProgressBox> box;
    // Values from LlPrintSetOption; they are dropped with the run.
    std::map<int, std::intptr_t> options;
};

struct Job {
    LanguageTexts texts;
    std::map<int, std::intptr_t> options;
    LlNotificationCallback callback = nullptr;
    Definitions variables;
    Definitions fields;
    // At most one run per job; a new LlPrintWithBoxStartA closes the earlier one first.
    std::unique_ptr<PrintRun> run;
};

// std::map keeps each Job at a stable address until it is erased, so the pointers from findJob and
// references to jobs stay valid while other jobs open and close.
std::map<int, Job>& jobs()
{
    static std::map<int, Job> open;
    return open;
}

// Only stored and handed back by LlGetDlgboxMode.
unsigned& dialogMode()
{
    static unsigned mode = 0;
    return mode;
}

int& debugLevel()
{
    static int level = 0;
    return level;
}

Job* findJob(int number)
{
    const auto it = jobs().find(number);
    return it == jobs().end() ? nullptr : &it->second;
}

// Hands back result unchanged so callers can write "return failure(...)"; the reason is logged
// only while the debug level is non-zero.
int failure(int result, const QString& reason)
{
    if (debugLevel() != 0)
        qWarning().noquote() << QStringLiteral("reportengine: %1 (%2)").arg(reason).arg(result);
    return result;
}

// A null pointer gives an empty string.
QString ansi(const char* text)
{
    return text ? os::fromWindows1252(QByteArray(text)) : QString();
}

// Blank input stays empty instead of being converted, which callers treat as "no path".
QString nativePath(const char* windowsPath)
{
    const QString path = ansi(windowsPath).trimmed();
    return path.isEmpty() ? QString() : os::NativePath(path).path();
}

// Names are matched without case unless the option is set to a non-zero value.
bool caseSensitive(const Job& job)
{
    const auto it = job.options.find(kOptionVarsCaseSensitive);
    return it != job.options.end() && it->second != 0;
}

// Fields first, then variables: a list line sees its record, a text object
// the variables, and both see the other when a name is only there.
EvaluationContext contextOf(const Job& job)
{
    const bool sensitive = caseSensitive(job);
    EvaluationContext context;
    // The lookup holds the job by reference, so a context must not outlive the job; it is used at
    // once by startPage and printLines.
    context.lookup = [&job, sensitive](const QString& name) -> const Value* {
        if (const Value* field = job.fields.find(name, sensitive))
            return field;
        return job.variables.find(name, sensitive);
    };
    return context;
}

// Without a callback this returns 0. The parameter carries its own size, the user-parameter option
// (0 when unset), value and a zero.
int notify(const Job& job, unsigned code, std::intptr_t value)
{
    if (!job.callback)
        return 0;
    const auto user = job.options.find(kOptionUserParameter);
    LlCallbackParameter parameter{sizeof(LlCallbackParameter), user == job.options.end() ? 0 : user->second, value, 0};
    return job.callback(code, &parameter);
}

// An empty or blank name is refused with kResultBadJob. The type is passed on as unsigned to
// Value::fromDefinition.
int define(int number, bool variable, const char* name, const char* contents, int type)
{
    Job* job = findJob(number);
    if (!job)
        return failure(kResultBadJob, QStringLiteral("job %1 non aperto").arg(number));
    const QString key = ansi(name).trimmed();
    if (key.isEmpty())
        return failure(kResultBadJob, QStringLiteral("nome vuoto"));
    (variable ? job->variables : job->fields).define(key, Value::fromDefinition(ansi(contents), unsigned(type)));
    return kResultOk;
}

// A run closed this way is finished and its record committed, so its output is kept; only
// LlPrintEnd on a stopped run discards it.
void closeRun(Job& job)
{
    if (!job.run)
        return;
    if (job.run->pages)
        job.run->pages->finish();
    if (job.run->record)
        job.run->record->commit();
    job.run.reset();
}

// Whether the user has stopped the print in its progress box. A stopped
// print draws nothing more, and its pages are dropped when it ends.
bool stopped(const PrintRun& run)
{
    return run.box && run.box->stopped();
}

} // namespace

// "/data/fatture.lst" gives "/data/fatture.ll.pdf", or "/tmp/fatture.ll.pdf" with folder "/tmp";
// only the last suffix is dropped, so "a.b.lst" gives "a.b.ll.pdf".
QString previewFilePath(const QString& fileName, const QString& previewFolder)
{
    const QFileInfo project(fileName);
    const QString name = project.completeBaseName() + QStringLiteral(".ll.pdf");
    const QString folder = previewFolder.isEmpty() ? project.path() : previewFolder;
    return QDir(folder).filePath(name);
}

// A job only opens when its language file loads; otherwise it returns -1. Numbers run from 1 to
// 0x7FFF, taking the one after the last given and skipping open jobs, and after 0x7FFF comes 1.
int LlJobOpen(int language) noexcept
{
    try {
        std::optional<LanguageTexts> texts = LanguageTexts::load(language);
        if (!texts)
            return failure(-1, QStringLiteral("file della lingua %1 mancante: %2")
                                   .arg(language)
                                   .arg(LanguageTexts::fileFor(language)));
        // Kept across calls so a just-closed number is not handed out again at once.
        static int last = 0;
        int number = last;
        do {
            number = number >= 0x7FFF ? 1 : number + 1;
        } while (findJob(number));
        last = number;
        jobs()[number].texts = std::move(*texts);
        return number;
    } catch (...) {
        return -1;
    }
}

// An open run is written out before the job is erased; any pointer to the job is invalid
// afterwards.
int LlJobClose(int job) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return kResultBadJob;
        closeRun(*found);
        jobs().erase(job);
        return kResultOk;
    } catch (...) {
        return kResultBadJob;
    }
}

int LlSetOption(int job, int option, std::intptr_t value) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return kResultBadJob;
        found->options[option] = value;
        return kResultOk;
    } catch (...) {
        return kResultBadJob;
    }
}

// An unknown job or an unset option gives 0, the same as an option set to 0.
std::intptr_t LlGetOption(int job, int option) noexcept
{
    const Job* found = findJob(job);
    if (!found)
        return 0;
    const auto it = found->options.find(option);
    return it == found->options.end() ? 0 : it->second;
}

void LlSetDlgboxMode(unsigned mode) noexcept
{
    dialogMode() = mode;
}

unsigned LlGetDlgboxMode() noexcept
{
    return dialogMode();
}

void LlSetDebug(int value) noexcept
{
    debugLevel() = value;
}

// Gives back the earlier callback, or nullptr for an unknown job.
LlNotificationCallback LlSetNotificationCallback(int job, LlNotificationCallback callback) noexcept
{
    Job* found = findJob(job);
    if (!found)
        return nullptr;
    const LlNotificationCallback previous = found->callback;
    found->callback = callback;
    return previous;
}

// Drops every variable defined so far; the next definitions start an empty set.
int LlDefineVariableStart(int job) noexcept
{
    Job* found = findJob(job);
    if (!found)
        return kResultBadJob;
    found->variables.clear();
    return kResultOk;
}

int LlDefineFieldStart(int job) noexcept
{
    Job* found = findJob(job);
    if (!found)
        return kResultBadJob;
    found->fields.clear();
    return kResultOk;
}

int LlDefineVariableExtA(int job, const char* name, const char* contents, int type, const char*) noexcept
{
    try {
        return define(job, true, name, contents, type);
    } catch (...) {
        return kResultBadJob;
    }
}

int LlDefineFieldExtA(int job, const char* name, const char* contents, int type, const char*) noexcept
{
    try {
        return define(job, false, name, contents, type);
    } catch (...) {
        return kResultBadJob;
    }
}

// Any earlier run of the job is closed and written first. The project must exist, read and give a
// layout. Every name the layout uses must already be defined as a field or variable, so
// definitions have to come before this call. The new run only prints to preview when
// kPrintToPreview is set.
int LlPrintWithBoxStartA(int job, int, const char* fileName, int printOptions, int, QWidget* parent,
                         const char* title) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return failure(kResultBadJob, QStringLiteral("job %1 non aperto").arg(job));
        closeRun(*found);
        const QString path = nativePath(fileName);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return failure(kResultFileMissing, QStringLiteral("progetto %1 non trovato").arg(ansi(fileName)));
        QString error;
        std::optional<ProjectFile> project = readProjectFile(path, &error);
        std::optional<ReportLayout> layout = project ? readLayout(*project, &error) : std::nullopt;
        if (!layout)
            return failure(kResultProjectInvalid, QStringLiteral("progetto %1 illeggibile: %2").arg(path, error));
        const bool sensitive = caseSensitive(*found);
        for (const QString& name : layout->names) {
            if (!found->fields.contains(name, sensitive) && !found->variables.contains(name, sensitive))
                return failure(kResultProjectInvalid,
                               QStringLiteral("il progetto %1 usa \"%2\", che non è né variabile né campo").arg(path, name));
        }
        auto run = std::make_unique<PrintRun>();
        run->layout = std::move(*layout);
        run->previewPath = previewFilePath(path, QString());
        run->toPreview = (printOptions & kPrintToPreview) != 0;
        // Without a QApplication there are no widgets, so the run gets no progress box.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            run->box = std::make_unique<ProgressBox>(parent, ansi(title));
            run->box->Show();
        }
        found->run = std::move(run);
        return kResultOk;
    } catch (...) {
        return failure(kResultProjectInvalid, QStringLiteral("errore inatteso nella lettura del progetto"));
    }
}

int LlPrintSetOption(int job, int option, std::intptr_t value) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run)
            return kResultBadJob;
        found->run->options[option] = value;
        return kResultOk;
    } catch (...) {
        return kResultBadJob;
    }
}

// Refused once pages have started. Choosing paper sets toPreview before the printer dialog opens,
// so if that dialog is cancelled the run still prints to paper, and LlPrint then makes a default
// printer.
int LlPrintOptionsDialogA(int job, QWidget* parent, const char* text) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run || found->run->pages)
            return kResultBadJob;
        PrintRun& run = *found->run;
        PrintOptionsDialog dialog(parent, ansi(text), found->texts, run.toPreview);
        if (dialog.ShowModal() != ui::mrOk)
            return kResultUserAbort;
        run.toPreview = dialog.toPreview();
        if (!run.toPreview) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setFullPage(true);
            if (!printengine::askToPrint(*printer, parent))
                return kResultUserAbort;
            run.printer = std::move(printer);
        }
        return kResultOk;
    } catch (...) {
        return kResultUserAbort;
    }
}

// Returns kResultUserAbort once the box is stopped, after the text, percent and notification have
// gone out.
int LlPrintSetBoxTextA(int job, const char* text, int percent) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run)
            return kResultBadJob;
        if (found->run->box)
            found->run->box->setProgress(ansi(text), percent);
        notify(*found, kNotifyProgress, percent);
        return stopped(*found->run) ? kResultUserAbort : kResultOk;
    } catch (...) {
        return kResultBadJob;
    }
}

// The first call creates the output. For a preview that is a PDF named after the project, whose
// title is the file's base name, plus a recorder; otherwise it is the chosen or a default printer.
// Each call then notifies, starts a page with the current definitions and, for a preview, records
// the variables and fields of that page.
int LlPrint(int job) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run)
            return failure(kResultBadJob, QStringLiteral("LlPrint senza stampa avviata"));
        PrintRun& run = *found->run;
        if (stopped(run))
            return kResultUserAbort;
        if (!run.pages) {
            // A preview left by an earlier print of the project is not this one.
            QFile::remove(run.previewPath);
            QFile::remove(printRecordPath(run.previewPath));
            if (run.toPreview) {
                run.pages = std::make_unique<PagePrinter>(run.layout, run.previewPath,
                                                          QFileInfo(run.previewPath).completeBaseName());
                run.record = std::make_unique<PrintRecorder>(printRecordPath(run.previewPath), caseSensitive(*found));
            } else {
                if (!run.printer)
                    run.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                run.pages = std::make_unique<PagePrinter>(run.layout, *run.printer);
            }
        }
        // The number passed is pages() + 1, taken before this page is started.
        notify(*found, kNotifyPage, run.pages->pages() + 1);
        run.pages->startPage(contextOf(*found));
        if (run.record)
            run.record->page(found->variables, found->fields);
        return kResultOk;
    } catch (const std::exception& error) {
        return failure(kResultOutputFailed, QString::fromUtf8(error.what()));
    } catch (...) {
        return kResultOutputFailed;
    }
}

// Before the first LlPrint, and whenever the record does not fit on the page, this returns
// kResultNeedsPage. Only records that were printed are recorded.
int LlPrintFields(int job) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run)
            return failure(kResultBadJob, QStringLiteral("LlPrintFields senza stampa avviata"));
        PrintRun& run = *found->run;
        if (stopped(run))
            return kResultUserAbort;
        if (!run.pages)
            return kResultNeedsPage;
        const PagePrinter::Placement placed = run.pages->printLines(contextOf(*found));
        if (placed == PagePrinter::Placement::Printed && run.record)
            run.record->lines(found->variables, found->fields);
        return placed == PagePrinter::Placement::NoRoom ? kResultNeedsPage : kResultOk;
    } catch (...) {
        return kResultOutputFailed;
    }
}

// Only reports whether the print was stopped.
int LlPrintFieldsEnd(int job) noexcept
{
    const Job* found = findJob(job);
    if (!found || !found->run)
        return kResultBadJob;
    return stopped(*found->run) ? kResultUserAbort : kResultOk;
}

// A run with no pages counts as written.
int LlPrintEnd(int job, int) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !found->run)
            return kResultBadJob;
        PrintRun& run = *found->run;
        if (stopped(run)) {
            // Nothing of a stopped print stays: no preview, no record, no
            // pages on the printer.
            if (run.pages)
                run.pages->abort();
            found->run.reset();
            return kResultUserAbort;
        }
        bool written = !run.pages || run.pages->finish();
        if (run.record)
            written = run.record->commit() && written;
        found->run.reset();
        return written ? kResultOk : failure(kResultOutputFailed, QStringLiteral("le pagine non sono state scritte"));
    } catch (...) {
        return kResultOutputFailed;
    }
}

// The preview must exist and load. The project is read again only for the layout that prints the
// recorded pages, and if it cannot be read the window opens without that.
int LlPreviewDisplayA(int job, const char* fileName, const char* previewFolder, QWidget* parent) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return kResultBadJob;
        const QString path = previewFilePath(nativePath(fileName), nativePath(previewFolder));
        if (!QFileInfo(path).isFile())
            return failure(kResultFileMissing, QStringLiteral("anteprima %1 non trovata").arg(path));
        PreviewWindow window(parent, found->texts);
        if (!window.load(path))
            return failure(kResultFileMissing, QStringLiteral("anteprima %1 illeggibile").arg(path));
        // The project gives the layout to print the recorded pages with.
        std::optional<ProjectFile> project = readProjectFile(nativePath(fileName));
        std::optional<ReportLayout> layout = project ? readLayout(*project) : std::nullopt;
        if (layout)
            window.setPrintRecord(printRecordPath(path), *layout);
        window.ShowModal();
        return kResultOk;
    } catch (...) {
        return kResultOutputFailed;
    }
}

// The record is removed in every case, and a missing PDF counts as success.
int LlPreviewDeleteFilesA(int job, const char* fileName, const char* previewFolder) noexcept
{
    try {
        if (!findJob(job))
            return kResultBadJob;
        const QString path = previewFilePath(nativePath(fileName), nativePath(previewFolder));
        QFile::remove(printRecordPath(path));
        if (!QFile::exists(path))
            return kResultOk;
        return QFile::remove(path) ? kResultOk : kResultOutputFailed;
    } catch (...) {
        return kResultOutputFailed;
    }
}

// The low four bits of projectType pick the filter: 1 labels, 2 lists, anything else all files.
// The buffer's content on entry gives the start folder. The choice is written back as
// Windows-1252, cut to bufferSize - 1 bytes plus a NUL: with bufferSize 10, a 15-byte path keeps 9
// bytes.
int LlSelectFileDlgTitleExA(int job, QWidget* parent, const char* title, int projectType, char* buffer, int bufferSize,
                            const char*) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !buffer || bufferSize <= 1)
            return kResultBadJob;
        QString filter;
        switch (projectType & 0xF) {
        case 1:
            filter = found->texts.text("file.labels", QStringLiteral("Progetti etichette (*.lbl)"));
            break;
        case 2:
            filter = found->texts.text("file.lists", QStringLiteral("Progetti elenco (*.lst)"));
            break;
        default:
            filter = found->texts.text("file.all", QStringLiteral("Tutti i file (*)"));
            break;
        }
        const QString start = nativePath(buffer);
        const QString caption = ansi(title).isEmpty() ? found->texts.text("file.caption", QStringLiteral("Scegli il progetto"))
                                                      : ansi(title);
        const QString chosen = ui::openFileName(parent, caption, filter, start.isEmpty() ? QString() : QFileInfo(start).path());
        if (chosen.isEmpty())
            return kResultUserAbort;
        QByteArray bytes;
        os::appendWindows1252(chosen, bytes);
        const int length = std::min<int>(bytes.size(), bufferSize - 1);
        std::memcpy(buffer, bytes.constData(), static_cast<size_t>(length));
        buffer[length] = '\0';
        return kResultOk;
    } catch (...) {
        return kResultUserAbort;
    }
}

// The project must read and give a layout, but the layout is only a check and the designer gets
// the project itself. It also gets the names of the defined variables and fields, and only mrOk
// counts as success.
int LlDefineLayoutA(int job, QWidget* parent, const char* title, int, const char* fileName) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return kResultBadJob;
        const QString path = nativePath(fileName);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return failure(kResultFileMissing, QStringLiteral("progetto %1 non trovato").arg(ansi(fileName)));
        QString error;
        std::optional<ProjectFile> project = readProjectFile(path, &error);
        if (!project || !readLayout(*project, &error))
            return failure(kResultProjectInvalid, QStringLiteral("progetto %1 illeggibile: %2").arg(path, error));
        DesignerWindow designer(parent, found->texts, std::move(*project), path);
        designer.setCaption(ansi(title).isEmpty() ? found->texts.text("designer.caption", QStringLiteral("Progetto di stampa"))
                                                  : ansi(title));
        designer.setNames(found->variables.names(), found->fields.names());
        return designer.ShowModal() == ui::mrOk ? kResultOk : kResultUserAbort;
    } catch (...) {
        return kResultUserAbort;
    }
}

} // namespace reportengine
