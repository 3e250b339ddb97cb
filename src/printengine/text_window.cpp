/*
 * Shows a text report one page at a time inside a scroll area, with first, previous, next and last
 * buttons and a page label inserted into the command row that the base window provides. setPages
 * and showPage change current_, the 0-based index of the page shown, which is -1 when there are no
 * pages, and then call refresh. refresh copies that page's lines into the view and updates the
 * label and the four buttons. Printing, PDF and orientation hand every page to the paper
 * functions, while the picture is a grab of the view and so holds only the page shown.
 */
#include "printengine/text_window.h"

#include "printengine/text_page_view.h"
#include "printengine/text_paper.h"
#include "ui/guard.h"
#include "ui/named_widgets.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace printengine {

TextWindow::TextWindow(QWidget* owner)
    : PrintWindow(QStringLiteral("PrintTextWindow"), owner)
{
    first_ = ui::namedButton(this, QStringLiteral("ButtonFirst"), QStringLiteral("|<"), 12);
    previous_ = ui::namedButton(this, QStringLiteral("ButtonPrevious"), QStringLiteral("<"), 12);
    next_ = ui::namedButton(this, QStringLiteral("ButtonNext"), QStringLiteral(">"), 12);
    last_ = ui::namedButton(this, QStringLiteral("ButtonLast"), QStringLiteral(">|"), 12);
    first_->setToolTip(QStringLiteral("Prima pagina"));
    previous_->setToolTip(QStringLiteral("Pagina precedente"));
    next_->setToolTip(QStringLiteral("Pagina successiva"));
    last_->setToolTip(QStringLiteral("Ultima pagina"));
    pageLabel_ = ui::namedLabel(this, QStringLiteral("LabelPage"), QString());
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Sized for five-digit page counts, so the label's minimum width stays the same while its text
    // changes from page to page.
    pageLabel_->setMinimumWidth(QFontMetrics(pageLabel_->font()).horizontalAdvance(QStringLiteral("Pagina 00000 di 00000")));

    // After the save commands, before the stretch that pushes Close right.
    int at = 3;
    // The spacing takes index 3, and the five controls then take indexes 4 to 8 in the order
    // listed.
    commandRow()->insertSpacing(at++, 16);
    for (QWidget* control : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_})
        commandRow()->insertWidget(at++, control);

    ui::connect(first_, &QPushButton::clicked, this, [this] { showPage(1); });
    // Going below page 1 or past the last page is harmless, since showPage clamps the number and
    // refresh disables these buttons at the ends.
    ui::connect(previous_, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    ui::connect(next_, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    ui::connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount()); });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PageScroll"));
    scroll->setBackgroundRole(QPalette::Dark);
    view_ = new TextPageView;
    view_->setObjectName(QStringLiteral("PageView"));
    scroll->setWidget(view_);
    setContent(scroll);
    // With no pages yet, this shows "Nessuna pagina" and disables all four buttons.
    refresh();
}

void TextWindow::setPages(std::vector<TextPage> pages)
{
    pages_ = std::move(pages);
    // A new set of pages always opens at its first page.
    current_ = pages_.empty() ? -1 : 0;
    refresh();
}

QStringList TextWindow::pageLines() const
{
    return view_->lines();
}

void TextWindow::showPage(int number)
{
    // This return is needed: with no pages, the clamp range would be 1..0, which std::clamp does
    // not allow.
    if (pages_.empty())
        return;
    // With 5 pages, number 0 gives index 0 and number 7 gives index 4.
    current_ = std::clamp(number, 1, pageCount()) - 1;
    refresh();
}

void TextWindow::refresh()
{
    const bool any = current_ >= 0;
    view_->setLines(any ? pages_[static_cast<size_t>(current_)].lines : QStringList());
    pageLabel_->setText(any ? QStringLiteral("Pagina %1 di %2").arg(currentPage()).arg(pageCount())
                            : QStringLiteral("Nessuna pagina"));
    // With 3 pages and current_ 2, first and previous are enabled, while next and last are
    // disabled.
    first_->setEnabled(any && current_ > 0);
    previous_->setEnabled(any && current_ > 0);
    next_->setEnabled(any && current_ < pageCount() - 1);
    last_->setEnabled(any && current_ < pageCount() - 1);
}

QSize TextWindow::preferredSize() const
{
    const QFontMetrics metrics(view_->font());
    int widest = 0;
    for (const TextPage& page : pages_) {
        for (const QString& line : page.lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int frame = 2 * layout()->contentsMargins().left() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The widest line of any page, plus 24 pixels of padding, plus the frames and a vertical
    // scroll bar, but never narrower than the layout's own hint.
    const int wanted = std::max(sizeHint().width(), widest + 24 + frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Used only when there is no primary screen.
    QRect area(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // The width is capped at 95% of the available screen width, and the height is always 85% of
    // the screen height whatever the content.
    return QSize(std::min(wanted, area.width() * 95 / 100), area.height() * 85 / 100);
}

void TextWindow::paintPages(QPainter& painter, QPagedPaintDevice& device)
{
    paintTextPages(painter, device, pages_);
}

QImage TextWindow::picture()
{
    return view_->grab().toImage();
}

QPageLayout::Orientation TextWindow::pageOrientation() const
{
    return paperOrientation(pages_, kPageMarginMillimetres);
}

} // namespace printengine
