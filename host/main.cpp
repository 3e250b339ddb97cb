// vrunda-host: stands in for the accounting program that hosts the module.
//
//   vrunda-host init [--demo] [--archive NAME]   prepare the host folder
//   vrunda-host [--user N] [cassa|impostazioni]  open a window of the module
#include "db/error.h"
#include "host_setup.h"
#include "os/host_folder.h"
#include "os/library.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdint>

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

int runWindow(int user, const QString& window)
{
    using Show = int32_t (*)(int32_t, int32_t);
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
    show(user, windowId);
    return qApp->exec();
}

} // namespace

int main(int argc, char** argv)
{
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
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user") && i + 1 < args.size())
            user = args[++i].toInt();
        else if (args[i] == QLatin1String("cassa") || args[i] == QLatin1String("impostazioni"))
            window = args[i];
        else {
            QTextStream(stderr) << "Uso: vrunda-host init [--demo] [--archive NOME] | [--user N] [cassa|impostazioni]" << Qt::endl;
            return 2;
        }
    }
    return runWindow(user, window);
}
