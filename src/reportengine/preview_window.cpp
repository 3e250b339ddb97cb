/*
 * Shows a PDF preview one page at a time in a QPdfView, with page buttons, a zoom list, saving and
 * printing. current_ holds the zero-based shown page, or -1 when there is none. Every change of it
 * goes through refresh(), which moves the view and sets the page label and which of the four page
 * buttons are enabled. Saving copies the loaded file. Printing needs setPrintRecord() first and
 * redraws the pages from the record onto the printer the user picks.
 */
#include "reportengine/preview_window.h"

#include "printengine/print_dialog.h"
#include "reportengine/print_record.h"
#include "reportengine/progress_box.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"
#include "ui/named_widgets.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace reportengine {

PreviewWindow::PreviewWindow(QWidget* owner, const LanguageTexts& texts)
    : ui::Form(owner)
    , texts_(texts)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setCaption(texts.text("preview.caption", QStringLiteral("Anteprima di stampa")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);

    QPushButton* print = ui::namedButton(this, QStringLiteral("ButtonPrint"), texts.text("preview.print", QStringLiteral("&Stampa...")), 16);
    QPushButton* save = ui::namedButton(this, QStringLiteral("ButtonSavePdf"), texts.text("preview.savePdf", QStringLiteral("Salva &PDF...")), 16);
    first_ = ui::namedButton(this, QStringLiteral("ButtonFirst"), QStringLiteral("|<"), 12);
    previous_ = ui::namedButton(this, QStringLiteral("ButtonPrevious"), QStringLiteral("<"), 12);
    next_ = ui::namedButton(this, QStringLiteral("ButtonNext"), QStringLiteral(">"), 12);
    last_ = ui::namedButton(this, QStringLiteral("ButtonLast"), QStringLiteral(">|"), 12);
    first_->setToolTip(texts.text("preview.first", QStringLiteral("Prima pagina")));
    previous_->setToolTip(texts.text("preview.previous", QStringLiteral("Pagina precedente")));
    next_->setToolTip(texts.text("preview.next", QStringLiteral("Pagina successiva")));
    last_->setToolTip(texts.text("preview.last", QStringLiteral("Ultima pagina")));
    pageLabel_ = ui::namedLabel(this, QStringLiteral("LabelPage"), QString());
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Wide enough for five-digit page numbers, so the label keeps its width as its text changes.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Pagina 00000 di 00000")));
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("ComboZoom"));
    // Item data 0 stands for fitting the whole page; the other items carry the percentage that
    // setZoom() takes.
    zoom_->addItem(texts.text("preview.fit", QStringLiteral("Pagina intera")), 0);
    for (int percent : {50, 75, 100, 150, 200})
        zoom_->addItem(QStringLiteral("%1%").arg(percent), percent);
    QPushButton* closeButton = ui::namedButton(this, QStringLiteral("ButtonClose"), texts.text("preview.close", QStringLiteral("&Chiudi")), 16);
    for (QWidget* control : std::initializer_list<QWidget*>{print, save, first_, previous_, pageLabel_, next_, last_, zoom_})
        commands->addWidget(control);
    commands->addStretch();
    commands->addWidget(closeButton);
    setCancelButton(closeButton);

    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName(QStringLiteral("PreviewView"));
    view_->setDocument(document_);
    view_->setPageMode(QPdfView::PageMode::SinglePage);
    // The view starts fitted, matching the combo's first item.
    view_->setZoomMode(QPdfView::ZoomMode::FitInView);
    layout->addWidget(view_, 1);

    ui::connect(first_, &QPushButton::clicked, this, [this] { showPage(1); });
    // No bounds check is needed here, because showPage() clamps to the first and last page.
    ui::connect(previous_, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    ui::connect(next_, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    ui::connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    ui::connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { setZoom(zoom_->currentData().toInt()); });
    ui::connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    ui::connect(save, &QPushButton::clicked, this, [this] {
        QString target = ui::saveFileName(this, texts_.text("preview.saveCaption", QStringLiteral("Salva come PDF")),
                                          QStringLiteral("Documento PDF (*.pdf)"));
        if (target.isEmpty())
            return;
        // A name without a suffix gets .pdf: "report" becomes "report.pdf", while "report.txt"
        // stays as it is.
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".pdf");
        savePdf(target);
    });
    ui::connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    resize(800, 900);
    // With no document loaded yet, refresh() shows the no-page text and disables the page buttons.
    refresh();
}

bool PreviewWindow::load(const QString& path)
{
    path_ = path;
    // A failed load and an empty document both leave current_ at -1, so no page is shown and
    // currentPage() is 0.
    if (document_->load(path) != QPdfDocument::Error::None) {
        current_ = -1;
        refresh();
        return false;
    }
    current_ = document_->pageCount() > 0 ? 0 : -1;
    refresh();
    return true;
}

int PreviewWindow::pageCount() const
{
    return document_->pageCount();
}

void PreviewWindow::showPage(int number)
{
    if (pageCount() == 0)
        return;
    // Clamped to the pages and stored zero-based: with 3 pages, showPage(7) shows page 3 and
    // showPage(0) shows page 1.
    current_ = std::clamp(number, 1, pageCount()) - 1;
    refresh();
}

void PreviewWindow::setZoom(int percent)
{
    if (percent <= 0) {
        view_->setZoomMode(QPdfView::ZoomMode::FitInView);
    } else {
        view_->setZoomMode(QPdfView::ZoomMode::Custom);
        view_->setZoomFactor(percent / 100.0);
    }
    // Selecting the matching combo item emits currentIndexChanged, which calls setZoom() again.
    // That second call finds the index already current and stops. A percentage not in the list
    // leaves the combo as it was.
    const int index = zoom_->findData(std::max(percent, 0));
    if (index >= 0 && index != zoom_->currentIndex())
        zoom_->setCurrentIndex(index);
}

qreal PreviewWindow::zoomFactor() const
{
    // 0 while fitting the page, matching setZoom()'s convention.
    return view_->zoomMode() == QPdfView::ZoomMode::Custom ? view_->zoomFactor() : 0;
}

void PreviewWindow::savePdf(const QString& path) const
{
    // QFile::copy does not overwrite, so an existing file is removed first.
    if (QFile::exists(path) && !QFile::remove(path))
        throw std::runtime_error(QStringLiteral("Impossibile sostituire il file %1").arg(path).toStdString());
    if (!QFile::copy(path_, path))
        throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1").arg(path).toStdString());
}

void PreviewWindow::setPrintRecord(const QString& recordPath, const ReportLayout& layout)
{
    recordPath_ = recordPath;
    layout_ = layout;
}

void PreviewWindow::print()
{
    // Printing is only possible after setPrintRecord(), with the record file still on disk.
    if (!layout_ || !QFileInfo(recordPath_).isFile())
        throw std::runtime_error("Le pagine di questa anteprima non si possono stampare: ripetere la stampa dall'inizio");
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // Full page, so positions are measured from the paper's corner rather than from the printable
    // area.
    printer.setFullPage(true);
    // Cancelling the dialog prints nothing.
    if (!printengine::askToPrint(printer, this))
        return;
    const QString printing = texts_.text("preview.printing", QStringLiteral("Stampa in corso..."));
    ProgressBox box(this, printing);
    box.Show();
    // Each progress step updates the box. Once Interrompi is pressed the callback returns false,
    // and the replay drops the pages already started.
    replayPrintRecord(recordPath_, *layout_, printer, [&](int percent) {
        box.setProgress(printing, percent);
        return !box.stopped();
    });
}

void PreviewWindow::refresh()
{
    const bool any = current_ >= 0;
    if (any)
        view_->pageNavigator()->jump(current_, QPointF(), view_->zoomFactor());
    pageLabel_->setText(any ? texts_.text("preview.page", QStringLiteral("Pagina %1 di %2")).arg(currentPage()).arg(pageCount())
                            : texts_.text("preview.noPage", QStringLiteral("Nessuna pagina")));
    // With 3 pages on page 1 (current_ 0), first and previous are disabled and next and last are
    // enabled; on page 3 it is the reverse.
    first_->setEnabled(any && current_ > 0);
    previous_->setEnabled(any && current_ > 0);
    next_->setEnabled(any && current_ < pageCount() - 1);
    last_->setEnabled(any && current_ < pageCount() - 1);
}

} // namespace reportengine
