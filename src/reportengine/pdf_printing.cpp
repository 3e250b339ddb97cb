/*
 * Prints a PDF as pictures, one sheet per page, each sheet turned to the page's own shape.
 */
#include "reportengine/pdf_printing.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

namespace reportengine {

void printPdf(const QString& path, QPrinter& printer)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() == 0)
        throw std::runtime_error(QStringLiteral("Impossibile leggere le pagine da stampare (%1)").arg(path).toStdString());
    QPainter painter;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        // Set before begin() or newPage(), so the sheet about to start takes this page's
        // orientation.
        printer.setPageOrientation(points.width() > points.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (page == 0) {
            if (!painter.begin(&printer))
                throw std::runtime_error("Impossibile avviare la stampa sulla stampante scelta");
        } else {
            printer.newPage();
        }
        // Capped at 300 dpi: an A4 page of 595 by 842 points at 300 dpi renders to 2479 by 3508
        // pixels.
        const int dpi = std::min(printer.resolution(), 300);
        const QSize pixels = (points * dpi / 72.0).toSize();
        const QImage image = document.render(page, pixels);
        const QRect target = painter.viewport();
        // Fitted into the viewport keeping its proportions, anchored at the top left.
        QSize fitted = image.size().scaled(target.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(target.topLeft(), fitted), image);
    }
    painter.end();
}

} // namespace reportengine
