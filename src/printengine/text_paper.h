#pragma once
// How the pages of a text report lie on paper: one monospaced font for the
// whole document, as large as lets every page fit (10 points at most), in
// the orientation that allows the larger font. One report page is one
// sheet.
#include "printengine/text_pages.h"

#include <QFont>
#include <QPageLayout>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace printengine {

// The monospaced font of report pages, on screen and on paper.
QFont reportFont();

// The orientation of A4 sheets with marginMillimetres on every side that
// lets the pages have the larger font.
QPageLayout::Orientation paperOrientation(const std::vector<TextPage>& pages, qreal marginMillimetres);

// Paints the pages on the device as it is set up (a printer keeps the
// paper the user chose), calling device.newPage() between them.
void paintTextPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<TextPage>& pages);

} // namespace printengine
