#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace ui {

bool installaTraduzioneItaliana()
{
    // Owned by the application: gone with it, loaded again for a new one.
    static QPointer<QTranslator> traduzione;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (traduzione)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto* candidata = new QTranslator(QCoreApplication::instance());
    if (!candidata->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidata;
        return false;
    }
    QCoreApplication::installTranslator(candidata);
    traduzione = candidata;
    return true;
}

} // namespace ui
