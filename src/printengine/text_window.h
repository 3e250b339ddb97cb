#pragma once
// The window of a text report: one page at a time, with page commands.
// Printing and PDF give every page, one sheet each; PNG is the page shown.
//
// Controls, by object name, beside the common ones: ButtonFirst,
// ButtonPrevious, ButtonNext, ButtonLast, LabelPage ("Pagina N di M"),
// PageView.
#include "printengine/print_window.h"
#include "printengine/text_pages.h"

#include <vector>

class QLabel;
class QPushButton;

namespace printengine {

class TextPageView;

class TextWindow : public PrintWindow {
    Q_OBJECT
public:
    explicit TextWindow(QWidget* owner);

    void setPages(std::vector<TextPage> pages);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // 1-based; 0 when there are no pages.
    int currentPage() const { return current_ + 1; }
    // The lines of the page shown.
    QStringList pageLines() const;
    // Shows page number (1-based, kept within the pages).
    void showPage(int number);

    // Wide enough for the widest page, within the screen.
    QSize preferredSize() const override;

protected:
    void paintPages(QPainter& painter, QPagedPaintDevice& device) override;
    QImage picture() override;
    QPageLayout::Orientation pageOrientation() const override;

private:
    void refresh();

    std::vector<TextPage> pages_;
    int current_ = -1;
    QPushButton* first_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* last_;
    QLabel* pageLabel_;
    TextPageView* view_;
};

} // namespace printengine
