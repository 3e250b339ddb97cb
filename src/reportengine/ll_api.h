#pragma once
// The list-report engine's calls, under the names the module's wrapper
// calls them by. Texts are zero-terminated Windows-1252 ("ANSI"); file
// names are Windows-style and mapped through os::NativePath. Windows are
// QWidget pointers (may be null). Everything runs on the UI thread; no call
// throws.
//
// A job goes: LlJobOpen → options and definitions → LlPrintWithBoxStartA →
// LlPrintOptionsDialogA (optional) → LlPrint (first page) → LlPrintFields for
// each record (on kResultNeedsPage: LlPrint, then LlPrintFields again) →
// LlPrintFieldsEnd → LlPrintEnd → LlPreviewDisplayA → LlPreviewDeleteFilesA
// → LlJobClose.
//
// The preview file of a project "<folder>/<name>.<ext>" is
// "<folder>/<name>.ll.pdf", or the same name in the preview folder when one
// is given (previewFilePath below): a PDF written page by page. Print
// options 512 send the pages there; any other value paints them straight
// onto the printer, as text and lines, and the printer prints at LlPrintEnd
// (the options dialog can switch between the two). Beside the preview file
// lies the print's record, from which the preview prints the same pages.
//
// The progress box has "Interrompi": once the user presses it,
// LlPrintSetBoxTextA, LlPrint, LlPrintFields and LlPrintFieldsEnd return
// kResultUserAbort and draw nothing more, and LlPrintEnd drops the pages
// (no preview file, nothing printed, no output file left) and returns
// kResultUserAbort.
#include <QString>
#include <cstdint>

class QWidget;

namespace reportengine {

constexpr int kResultOk = 0;
// No such job, or a call out of order (LlPrint before LlPrintWithBoxStartA).
constexpr int kResultBadJob = -1;
// The project file, or the preview file, does not exist.
constexpr int kResultFileMissing = -22;
// The project cannot be read: a line off the grammar, an expression that
// does not parse, or a name no variable or field of the job has.
constexpr int kResultProjectInvalid = -23;
// The output cannot be written (preview file, printer).
constexpr int kResultOutputFailed = -24;
// The user cancelled a dialog of the engine, or stopped the print.
constexpr int kResultUserAbort = -99;
// The line did not fit on the page: start a page with LlPrint and repeat.
constexpr int kResultNeedsPage = -998;

constexpr int kPrintToPreview = 512;

// Option numbers the engine itself reads; every other option is kept and
// read back as set.
constexpr int kOptionUserParameter = 7;   // handed to the callback
constexpr int kOptionVarsCaseSensitive = 46;
constexpr int kOptionEmfResolution = 49;  // read back as set, 0 by default

// Notifications the engine sends.
constexpr unsigned kNotifyPage = 21;     // parameter: the page number starting
constexpr unsigned kNotifyProgress = 37; // parameter: the percentage

// What a notification's parameter points to.
struct LlCallbackParameter {
    int size;                   // sizeof(LlCallbackParameter)
    std::intptr_t userParameter; // option 7
    std::intptr_t value;         // page number or percentage
    std::intptr_t reply;         // 0
};
using LlNotificationCallback = int (*)(unsigned code, void* parameter);

// A new job (1 and above) with the texts of engine language `language`
// (-1 the default); -1 when that language's file is missing
// (language_file.h).
int LlJobOpen(int language) noexcept;
int LlJobClose(int job) noexcept;

int LlSetOption(int job, int option, std::intptr_t value) noexcept;
// The value last set, 0 for an option never set or an unknown job.
std::intptr_t LlGetOption(int job, int option) noexcept;
// Kept for the whole process; the engine's windows look the same in every mode.
void LlSetDlgboxMode(unsigned mode) noexcept;
unsigned LlGetDlgboxMode() noexcept;
// Non-zero: every failing call writes its reason to the log (qWarning).
void LlSetDebug(int value) noexcept;
// Returns the callback it replaces.
LlNotificationCallback LlSetNotificationCallback(int job, LlNotificationCallback callback) noexcept;

// Forget the variables / fields defined so far.
int LlDefineVariableStart(int job) noexcept;
int LlDefineFieldStart(int job) noexcept;
// Defines or redefines name. type: 0x08000000 numeric, 0x02000000 Boolean,
// 0x04000002 date as a day number, 0x10000000 text (report_value.h);
// parameter is not used.
int LlDefineVariableExtA(int job, const char* name, const char* contents, int type, const char* parameter) noexcept;
int LlDefineFieldExtA(int job, const char* name, const char* contents, int type, const char* parameter) noexcept;

// Reads the project and shows a progress box captioned `title` over parent.
// kResultFileMissing, kResultProjectInvalid (the reason goes to the debug
// log), or 0. projectType and boxType are not used.
int LlPrintWithBoxStartA(int job, int projectType, const char* fileName, int printOptions, int boxType, QWidget* parent,
                         const char* title) noexcept;
int LlPrintSetOption(int job, int option, std::intptr_t value) noexcept;
// Lets the user choose preview or printer (then the system print dialog);
// kResultUserAbort when either dialog is cancelled.
int LlPrintOptionsDialogA(int job, QWidget* parent, const char* text) noexcept;
int LlPrintSetBoxTextA(int job, const char* text, int percent) noexcept;
// Starts a page: the text objects of its layers and the list's header.
int LlPrint(int job) noexcept;
// One list line from the current fields: kResultNeedsPage when it does not
// fit on the page (nothing printed then).
int LlPrintFields(int job) noexcept;
// The end of the list. The lists have no footer, so this never needs a page.
int LlPrintFieldsEnd(int job) noexcept;
// Closes the output and the progress box; the printer route prints now.
// kResultOutputFailed when the pages could not be completed. pages is not
// used.
int LlPrintEnd(int job, int pages) noexcept;

// Shows the preview file of fileName in a modal window; kResultFileMissing
// when there is none (the pages went to the printer, or nothing printed).
int LlPreviewDisplayA(int job, const char* fileName, const char* previewFolder, QWidget* parent) noexcept;
int LlPreviewDeleteFilesA(int job, const char* fileName, const char* previewFolder) noexcept;

// Asks for a project file (projectType & 0xF: 1 "*.lbl", 2 "*.lst", other
// "*.*"), starting at the name in buffer; the chosen path goes to buffer
// (at most bufferSize - 1 bytes). kResultUserAbort when cancelled.
int LlSelectFileDlgTitleExA(int job, QWidget* parent, const char* title, int projectType, char* buffer, int bufferSize,
                            const char* suggestion) noexcept;
// The designer, modal, on the project fileName: kResultOk when saved,
// kResultUserAbort when closed without saving, kResultFileMissing or
// kResultProjectInvalid when the project cannot be opened.
int LlDefineLayoutA(int job, QWidget* parent, const char* title, int projectType, const char* fileName) noexcept;

// The native path of the preview file for a project (fileName and
// previewFolder as the calls above take them, already decoded).
QString previewFilePath(const QString& fileName, const QString& previewFolder);

} // namespace reportengine
