#pragma once
// The template print engine's calls, under the names the module calls them
// by. A job opens on a template (template_file.h), is told where its tables
// are, the values of its formulas and the window to show; starting it reads
// every row of the tables and shows the window; closing it ends the job,
// while the window stays until the user closes it.
//
// Everything runs on the UI thread. No call throws. A call naming job 0 or
// a job that is not open does nothing and answers false (the module makes
// its calls even after a failed open). Texts are UTF-8.
//
// Formulas the engine uses: "Titolo", "DescrizioneX", "DescrizioneY",
// "DescrizioneZ" (see chart_builder.h for where each one shows); names are
// matched without regard to letter case; others are kept and not shown.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace printengine {

struct PETableLocation {
    quint16 StructSize; // sizeof(PETableLocation), 258
    char Location[256]; // zero-terminated Windows-style folder\file name
};

// The location record of a table's Windows-style path (UTF-8, cut to the
// 255 bytes the record holds).
PETableLocation makeTableLocation(const QString& windowsPath);

// The value of PEOutputToWindow's geometry meaning "the engine's default".
constexpr int kDefaultWindowValue = int(0x80000000);

// True when the engine can show windows (a QApplication runs). Opening again
// changes nothing.
bool PEOpenEngine() noexcept;

// The job number (1 and above) of a new job on the template at
// templatePath, a Windows-style path mapped through os::NativePath; 0 when
// the template is missing, unreadable or not a valid template.
short PEOpenPrintJob(const char* templatePath) noexcept;

// Where the table of location index lies. False for a bad location
// structure (size other than 258, no terminating zero), an index outside
// 0..255 or an unknown job.
bool PESetNthTableLocation(short job, short index, const PETableLocation* location) noexcept;

// Sets formula name to the constant text ('text', a doubled quote inside
// standing for one). False, leaving the formula as it was, when text is no
// quoted constant.
bool PESetFormula(short job, const char* name, const char* text) noexcept;

// The window the job will show: title, place and size (kDefaultWindowValue
// in any of the four leaves that one to the engine: the window's own size,
// centred on the screen) and the window that owns it (may be null; an
// owned window closes with its owner). style is accepted and not used.
bool PEOutputToWindow(short job, const char* title, int left, int top, int width, int height, quint32 style,
                      QWidget* parent) noexcept;

// Reads every row of the job's tables and shows its window, built in full
// (every page of a text report) before the call returns, whether or not
// wait is set. When the template's tables cannot be read (no location
// given, a missing table or field, a table held by another process), the
// window shows an Italian line saying so in place of the output, and the
// call answers false.
bool PEStartPrintJob(short job, bool wait) noexcept;

// Ends the job; the window it showed stays open and usable.
bool PEClosePrintJob(short job) noexcept;

} // namespace printengine
