#pragma once
// The preview of a print: the pages of its preview file, one at a time,
// with page commands, zoom, saving as PDF and printing. Shown modally, so
// the caller may delete the preview file once it returns. Printing draws
// the pages again from the print's record (print_record.h), as text and
// lines, with a progress box that can stop it.
//
// Controls: ButtonFirst, ButtonPrevious, LabelPage ("Pagina N di M"),
// ButtonNext, ButtonLast, ComboZoom, ButtonSavePdf, ButtonPrint,
// ButtonClose, PreviewView (a QPdfView).
#include "reportengine/language_file.h"
#include "reportengine/report_layout.h"
#include "ui/form.h"

#include <optional>

class QComboBox;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace reportengine {

class PreviewWindow : public ui::Form {
    Q_OBJECT
public:
    PreviewWindow(QWidget* owner, const LanguageTexts& texts);

    // Loads the PDF at path; false when it cannot be read.
    bool load(const QString& path);
    int pageCount() const;
    // 1-based; 0 without pages.
    int currentPage() const { return current_ + 1; }
    // Shows page number (1-based, kept within the pages).
    void showPage(int number);
    // Zoom in percent; 0 fits the whole page in the window.
    void setZoom(int percent);
    qreal zoomFactor() const;
    // A copy of the preview file; throws std::runtime_error (Italian) on failure.
    void savePdf(const QString& path) const;
    // The record of the print and the layout it was made with; without
    // them the preview cannot be printed.
    void setPrintRecord(const QString& recordPath, const ReportLayout& layout);
    // Every page through the system print dialog (or its seam). Throws
    // std::runtime_error (Italian) when the pages cannot be printed; a
    // print the user stops leaves nothing.
    void print();

private:
    void refresh();

    QString path_;
    QString recordPath_;
    std::optional<ReportLayout> layout_;
    int current_ = -1;
    QPdfDocument* document_;
    QPdfView* view_;
    QPushButton* first_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* last_;
    QLabel* pageLabel_;
    QComboBox* zoom_;
    const LanguageTexts& texts_;
};

} // namespace reportengine
