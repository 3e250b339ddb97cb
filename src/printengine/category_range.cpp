#include "printengine/category_range.h"

#include "ui/guard.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace printengine {

namespace {

constexpr qreal kLabelShare = 0.22;
constexpr qreal kMaxLabelShare = 0.5;

} // namespace

CategoryRange::CategoryRange(QChart* chart, QCategoryAxis* axis, const QStringList& categories, bool alongWidth,
                             int minPixels)
    : QObject(chart)
    , chart_(chart)
    , axis_(axis)
    , categories_(categories)
    , alongWidth_(alongWidth)
    , minPixels_(std::max(1, minPixels))
{
    axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis_->setGridLineVisible(false);
    // The room per label is worked out here; Qt would cut upright labels
    // down to the width of their category.
    axis_->setTruncateLabels(false);
    // Read downwards, as a list is, and not from the bottom up.
    axis_->setReverse(!alongWidth_);
    ui::connect(chart_, &QChart::plotAreaChanged, this, &CategoryRange::update);
    update();
}

QStringList CategoryRange::labels() const
{
    return axis_->categoriesLabels();
}

void CategoryRange::setFirst(int first)
{
    const int clamped = std::clamp(first, 0, std::max(0, count() - shown_));
    if (clamped == first_)
        return;
    first_ = clamped;
    apply();
}

int CategoryRange::pageCount() const
{
    return count() <= shown_ ? 1 : (count() + shown_ - 1) / shown_;
}

void CategoryRange::showPage(int page)
{
    const int first = std::clamp(page * shown_, 0, std::max(0, count() - 1));
    if (first == first_)
        return;
    first_ = first;
    apply();
}

void CategoryRange::update()
{
    const QRectF plot = chart_->plotArea();
    const qreal length = alongWidth_ ? plot.width() : plot.height();
    const QSizeF chartSize = chart_->size();
    // Labels change the plot area: the same area again needs nothing new.
    if (length == length_ && chartSize == chartSize_ && shown_ > 0)
        return;
    length_ = length;
    chartSize_ = chartSize;
    // Each category keeps at least a text line, so that every one can have
    // its label (upright, or one under the other). Before the first layout
    // there is no plot area: everything, until the chart knows its size.
    const QFontMetricsF metrics(axis_->labelsFont());
    const qreal room = std::max<qreal>(minPixels_, std::ceil(metrics.height()));
    shown_ = length > 0 ? std::clamp(int(length / room), 1, std::max(1, count())) : std::max(1, count());
    first_ = std::clamp(first_, 0, std::max(0, count() - shown_));

    const qreal perCategory = length > 0 ? length / shown_ : room;
    qreal widest = 0;
    for (int i = first_; i < std::min(count(), first_ + shown_); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(categories_[i]));
    // Across the chart, labels lie flat while they fit side by side, and
    // stand upright otherwise; down the chart they always lie flat, one
    // text line apart.
    upright_ = alongWidth_ && widest + metrics.averageCharWidth() > perCategory;
    const qreal needed = (alongWidth_ && !upright_) ? widest + metrics.averageCharWidth() : metrics.height();
    step_ = std::max(1, int(std::ceil(needed / perCategory - 1e-9)));
    // Labels across the category axis take a share of the chart, more when
    // the labels shown need it, so that a small window keeps its plot; a
    // longer one loses its end, and keeps the running number and the date
    // it starts with.
    const qreal across = upright_ ? chartSize.height() : chartSize.width();
    labelRoom_ = std::max({metrics.averageCharWidth() * 4, across * kLabelShare, std::min(widest + metrics.averageCharWidth(), across * kMaxLabelShare)});
    apply();
}

void CategoryRange::apply()
{
    axis_->setLabelsAngle(upright_ ? -90 : 0);
    for (const QString& label : axis_->categoriesLabels())
        axis_->remove(label);
    axis_->setStartValue(first_ - 0.5);
    const int end = std::min(count(), first_ + shown_);
    const QFontMetricsF metrics(axis_->labelsFont());
    const bool across = upright_ || !alongWidth_;
    for (int i = first_; i < end; ++i) {
        if (i % step_ == 0)
            axis_->append(across ? metrics.elidedText(categories_[i], Qt::ElideRight, labelRoom_) : categories_[i], i);
    }
    axis_->setRange(first_ - 0.5, first_ + shown_ - 0.5);
    emit changed();
}

} // namespace printengine
