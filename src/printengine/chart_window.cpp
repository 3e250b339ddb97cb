/*
 * A print window that shows one built chart. setChart places a chart view and, when the chart has
 * a category range, a scroll bar kept in step with the range both ways. paintChart scales the
 * current scene into a target rectangle. picture renders into an image the size of the view.
 * paintPages lays the chart out in the page's shape and prints one page per window of categories,
 * then restores the window's layout.
 */
#include "printengine/chart_window.h"

#include "printengine/category_range.h"
#include "ui/guard.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <stdexcept>

namespace printengine {

namespace {

// The resolution of the screen a printed chart is laid out for.
constexpr qreal kLayoutDotsPerInch = 96;

} // namespace

ChartWindow::ChartWindow(QWidget* owner)
    : PrintWindow(QStringLiteral("PrintChartWindow"), owner)
{
}

void ChartWindow::setChart(const BuiltChart& built)
{
    built_ = built;
    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view_ = new QChartView(built_.chart, content);
    view_->setObjectName(QStringLiteral("ChartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    grid->addWidget(view_, 0, 0);
    if (built_.categories) {
        const bool downwards = !built_.categories->alongWidth();
        // The scroll bar runs along the category axis: beside the chart when the categories run
        // downwards, below it otherwise.
        scroll_ = new QScrollBar(downwards ? Qt::Vertical : Qt::Horizontal, content);
        scroll_->setObjectName(QStringLiteral("ScrollCategories"));
        grid->addWidget(scroll_, downwards ? 0 : 1, downwards ? 1 : 0);
        ui::connect(built_.categories, &CategoryRange::changed, this, [this] { syncScrollBar(); });
        // Scrolling moves the range, and the range's changed signal syncs the bar again;
        // syncScrollBar blocks the bar's signals so this does not loop.
        ui::connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) { built_.categories->setFirst(value); });
        syncScrollBar();
    }
    setContent(content);
}

void ChartWindow::syncScrollBar()
{
    const CategoryRange* range = built_.categories;
    const QSignalBlocker quiet(scroll_);
    // The bar's value is the first category shown: 30 categories with 10 shown give 0 to 20. The
    // bar is hidden when all categories fit.
    const int hidden = std::max(0, range->count() - range->shown());
    scroll_->setRange(0, hidden);
    scroll_->setPageStep(range->shown());
    scroll_->setValue(range->first());
    scroll_->setVisible(hidden > 0);
}

void ChartWindow::paintChart(QPainter& painter, const QRectF& target)
{
    if (!view_)
        throw std::runtime_error("La finestra non contiene un grafico");
    const QRectF source = built_.chart->sceneBoundingRect();
    if (source.isEmpty())
        return;
    // One scale for both sides keeps the aspect ratio: an 800x600 scene in 400x400 scales by 0.5
    // to 400x300, centred across and placed at the top.
    const qreal scale = std::min(target.width() / source.width(), target.height() / source.height());
    const QSizeF size = source.size() * scale;
    const QRectF placed(target.left() + (target.width() - size.width()) / 2, target.top(), size.width(), size.height());
    view_->scene()->render(&painter, placed, source);
}

void ChartWindow::paintPages(QPainter& painter, QPagedPaintDevice& device)
{
    if (!view_)
        throw std::runtime_error("La finestra non contiene un grafico");
    const QRectF page(0, 0, device.width(), device.height());
    // On paper the chart is laid out again in the page's shape, as a screen
    // of that size would show it: it fills the page, its texts keep their
    // size, and as many categories go on a page as fit there. The window
    // gets its own layout back afterwards.
    QChart* chart = built_.chart;
    const QSizeF windowSize = chart->size();
    CategoryRange* range = built_.categories;
    const int first = range ? range->first() : 0;
    // The guard restores the size and the first category even if painting throws.
    const auto restore = qScopeGuard([&] {
        chart->resize(windowSize);
        if (range)
            range->setFirst(first);
    });
    // Millimetres are converted at 96 dots per inch, so a 297 x 210 mm page lays out as about 1123
    // x 794.
    chart->resize(QSizeF(device.widthMM(), device.heightMM()) * (kLayoutDotsPerInch / 25.4));
    if (!range) {
        paintChart(painter, page);
        return;
    }
    const int pages = range->pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device.newPage();
        // Page p starts at category p*shown, so each page goes on where the last one ended.
        range->showPage(p);
        paintChart(painter, page);
    }
}

QImage ChartWindow::picture()
{
    if (!view_)
        throw std::runtime_error("La finestra non contiene un grafico");
    QImage image(view_->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChart(painter, image.rect());
    return image;
}

} // namespace printengine
