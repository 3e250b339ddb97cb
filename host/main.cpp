// vrunda-host: stands in for the accounting program that hosts the module.
//
//   vrunda-host init [--demo] [--archive NAME]   prepare the host folder
//   vrunda-host [--user N] [cassa|impostazioni]  open a window of the module
//               [--script FILE [--timeout MS]]   and drive it with a script
#include "db/error.h"
#include "host_setup.h"
#include "os/host_folder.h"
#include "os/library.h"
#include "script.h"
#include "script_runner.h"
#include "termination_signals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdint>
#include <optional>

namespace {

int runInit(const QStringList& args)
{
    host::SetupOptions options;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo"))
            options.demo = true;
        else if (args[i] == QLatin1String("--archive") && i + 1 < args.size())
            options.archive = args[++i];
    }
    QTextStream out(stdout);
    try {
        for (const QString& line : host::initHostFolder(os::hostFolder(), options))
            out << line << Qt::endl;
        out << "Cartella host pronta: " << os::hostFolder() << Qt::endl;
        return 0;
    } catch (const std::exception& error) {
        QTextStream(stderr) << "Inizializzazione non riuscita: " << QString::fromUtf8(error.what()) << Qt::endl;
        return 1;
    }
}

using Show = int32_t (*)(int32_t, int32_t);

// The script's steps, or nothing after saying why there are none.
std::optional<std::vector<host::ScriptStep>> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "Script non leggibile: " << path << ": " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    host::ParsedScript parsed = host::parseScript(QString::fromUtf8(file.readAll()));
    if (parsed.error) {
        QTextStream(stderr) << path << " " << host::describeFailure(*parsed.error) << Qt::endl;
        return std::nullopt;
    }
    return std::move(parsed.steps);
}

// Ends every running loop, modal ones too, so that a box a closing window
// still shows returns at once; then closes the windows as the user would.
void endRun(int code)
{
    QCoreApplication::exit(code);
    host::closeOpenWindows();
}

// After the last loop: a window whose close waited for its handler, and a
// window created after everything was closed (a script that ended while the
// module was still in its start-up messages), go now, while the module that
// owns their code is still loaded.
void closeRemainingWindows()
{
    host::closeOpenWindows();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the window with the script already running, so that it also drives
// a window the export shows modally. The script decides when the run ends,
// unless a termination signal ends it first.
int runScripted(Show show, int user, int windowId, const QString& path, std::vector<host::ScriptStep> steps,
                host::ScriptOptions options, const host::TerminationSignals& termination)
{
    qApp->setQuitOnLastWindowClosed(false);
    host::ScriptRunner runner(std::move(steps), options);
    QObject::connect(&runner, &host::ScriptRunner::finished, [&runner, &path] {
        if (runner.failure())
            QTextStream(stderr) << path << " " << host::describeFailure(*runner.failure()) << Qt::endl;
        else
            QTextStream(stdout) << "Script completato: " << path << Qt::endl;
        endRun(runner.failure() ? 1 : 0);
    });
    runner.start();
    show(user, windowId);
    if (!runner.isFinished() && !termination.received())
        qApp->exec();
    closeRemainingWindows();
    if (termination.received())
        return 0;
    if (!runner.isFinished()) {
        QTextStream(stderr) << path << ": l'applicazione è terminata prima della fine dello script" << Qt::endl;
        return 1;
    }
    return runner.failure() ? 1 : 0;
}

int runWindow(int user, const QString& window, const QString& scriptPath, host::ScriptOptions options)
{
    std::optional<std::vector<host::ScriptStep>> steps;
    if (!scriptPath.isEmpty()) {
        steps = readScript(scriptPath);
        if (!steps)
            return 2;
    }
    os::Library module;
    if (!module.load(QStringLiteral("vrunda"))) {
        QTextStream(stderr) << "Modulo non trovato: " << module.errorText() << Qt::endl;
        return 1;
    }
    const char* name = window == QLatin1String("impostazioni") ? "ShowImpInizFormX" : "ShowVrunPNotaFormX";
    auto show = module.function<Show>(name);
    if (!show) {
        QTextStream(stderr) << "Funzione " << name << " non esportata dal modulo" << Qt::endl;
        return 1;
    }
    int windowId = 0;
    try {
        windowId = host::addWindowLogRow(os::hostFolder());
    } catch (const std::exception& error) {
        QTextStream(stderr) << "Registro finestre non disponibile: " << QString::fromUtf8(error.what()) << Qt::endl;
    }
    const host::TerminationSignals termination([] { endRun(0); });
    if (steps)
        return runScripted(show, user, windowId, scriptPath, std::move(*steps), options, termination);
    show(user, windowId);
    const int code = termination.received() ? 0 : qApp->exec();
    closeRemainingWindows();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    host::TerminationSignals::block();
    if (argc > 1 && qstrcmp(argv[1], "init") == 0) {
        // Preparing the folder needs no display.
        QCoreApplication app(argc, argv);
        return runInit(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vrunda"));
    const QStringList args = app.arguments().mid(1);

    int user = 1;
    QString window = QStringLiteral("cassa");
    QString scriptPath;
    host::ScriptOptions options;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--user") && i + 1 < args.size())
            user = args[++i].toInt();
        else if (args[i] == QLatin1String("cassa") || args[i] == QLatin1String("impostazioni"))
            window = args[i];
        else if (args[i] == QLatin1String("--script") && i + 1 < args.size())
            scriptPath = args[++i];
        else if (args[i] == QLatin1String("--timeout") && i + 1 < args.size())
            options.timeoutMs = args[++i].toInt(&ok);
        else
            ok = false;
        if (!ok || options.timeoutMs <= 0) {
            QTextStream(stderr) << "Uso: vrunda-host init [--demo] [--archive NOME]"
                                   " | [--user N] [cassa|impostazioni] [--script FILE [--timeout MS]]" << Qt::endl;
            return 2;
        }
    }
    return runWindow(user, window, scriptPath, options);
}
