/*
 * Builds the frame shared by the report windows: a command row with print, PDF, PNG and close
 * buttons sits above the subclass's content, or above an error label that replaces it. Print and
 * PDF output set up an A4 device in the subclass's orientation with equal margins, then let the
 * subclass's paintPages draw on it; PNG output saves the subclass's picture. Save buttons go
 * through askAndSave, which asks for a path and appends a missing suffix. A file-wide list records
 * windows from construction until close or destruction, and the modal-dialog handling re-parents
 * the window up the owner chain through an event filter.
 */
#include "printengine/print_window.h"

#include "printengine/print_dialog.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"
#include "ui/named_widgets.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <stdexcept>

namespace printengine {

namespace {

// The list is a function-local static, so it is built on first use. It holds non-owning pointers:
// the constructor appends, and formClose and the destructor remove.
QList<PrintWindow*>& windows()
{
    static QList<PrintWindow*> open;
    return open;
}

// Both save functions throw this. The message names the path and gives the reason, which is often
// the file's errorString.
std::runtime_error writeError(const QString& path, const QString& reason)
{
    return std::runtime_error(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, reason).toStdString());
}

} // namespace

PrintWindow::PrintWindow(const QString& objectName, QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(objectName);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    commands_ = new QHBoxLayout;
    layout_->addLayout(commands_);

    print_ = ui::namedButton(this, QStringLiteral("ButtonPrint"), QStringLiteral("&Stampa..."), 16);
    savePdf_ = ui::namedButton(this, QStringLiteral("ButtonSavePdf"), QStringLiteral("Salva &PDF..."), 16);
    savePng_ = ui::namedButton(this, QStringLiteral("ButtonSavePng"), QStringLiteral("Salva PN&G..."), 16);
    QPushButton* closeButton = ui::namedButton(this, QStringLiteral("ButtonClose"), QStringLiteral("&Chiudi"), 16);
    // Only the three output buttons go before the stretch, which pushes Close to the far end of
    // the row. setOutputCommandsEnabled switches the same three buttons.
    for (QPushButton* button : {print_, savePdf_, savePng_})
        commands_->addWidget(button);
    commands_->addStretch();
    commands_->addWidget(closeButton);
    setCancelButton(closeButton);

    ui::connect(print_, &QPushButton::clicked, this, [this] { print(); });
    // Both save buttons share askAndSave. Each passes its dialog caption, filter, the suffix used
    // when the typed name has none, and the member that writes the file.
    ui::connect(savePdf_, &QPushButton::clicked, this, [this] {
        askAndSave(QStringLiteral("Salva come PDF"), QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral(".pdf"),
                   &PrintWindow::savePdf);
    });
    ui::connect(savePng_, &QPushButton::clicked, this, [this] {
        askAndSave(QStringLiteral("Salva come immagine PNG"), QStringLiteral("Immagine PNG (*.png)"),
                   QStringLiteral(".png"), &PrintWindow::savePng);
    });
    ui::connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // Registration happens at construction, so openWindows lists windows in creation order.
    windows().append(this);
}

PrintWindow::~PrintWindow()
{
    // removeAll does nothing when formClose has already taken the window out of the list.
    windows().removeAll(this);
}

void PrintWindow::setContent(QWidget* content)
{
    // Deleting null does nothing, so the first call only installs the widget. Stretch factor 1
    // gives the content the spare height below the command row.
    delete content_;
    content_ = content;
    layout_->addWidget(content_, 1);
}

void PrintWindow::showError(const QString& text)
{
    // The content is hidden, not deleted. The label is created on the first call and reused
    // afterwards, so later calls only replace its text. Nothing in this class turns the output
    // commands back on.
    if (content_)
        content_->hide();
    if (!error_) {
        error_ = ui::namedLabel(this, QStringLiteral("LabelError"), QString());
        error_->setWordWrap(true);
        error_->setAlignment(Qt::AlignCenter);
        error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout_->addWidget(error_, 1);
    }
    error_->setText(text);
    setOutputCommandsEnabled(false);
}

QString PrintWindow::errorText() const
{
    // Stays empty until showError has run once; the label is never removed after that.
    return error_ ? error_->text() : QString();
}

void PrintWindow::setOutputCommandsEnabled(bool enabled)
{
    for (QPushButton* button : {print_, savePdf_, savePng_})
        button->setEnabled(enabled);
}

void PrintWindow::print()
{
    // The printer is set up before the dialog, so the dialog opens on A4 with the subclass's
    // orientation and the fixed margins. A false answer from askToPrint ends the call without
    // printing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(pageOrientation());
    printer.setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres, kPageMarginMillimetres,
                                     kPageMarginMillimetres),
                           QPageLayout::Millimeter);
    if (!askToPrint(printer, this))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Impossibile avviare la stampa sulla stampante scelta");
    paintPages(painter, printer);
    painter.end();
}

void PrintWindow::savePdf(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. Any throw
    // before commit leaves an existing file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(path, file.errorString());
    {
        // The inner block ends the painter and writer before commit, so nothing is still writing
        // into the file when it is committed.
        QPdfWriter writer(&file);
        writer.setTitle(windowTitle());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(pageOrientation());
        writer.setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres, kPageMarginMillimetres,
                                        kPageMarginMillimetres),
                              QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer))
            throw writeError(path, QStringLiteral("il documento PDF non si apre"));
        paintPages(painter, writer);
        painter.end();
    }
    if (!file.commit())
        throw writeError(path, file.errorString());
}

void PrintWindow::savePng(const QString& path)
{
    // The picture is taken before the file opens. The target changes only if both image.save and
    // commit succeed.
    const QImage image = picture();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(path, file.errorString());
    if (!image.save(&file, "PNG"))
        throw writeError(path, QStringLiteral("l'immagine non si salva"));
    if (!file.commit())
        throw writeError(path, file.errorString());
}

void PrintWindow::askAndSave(const QString& caption, const QString& filter, const QString& suffix,
                             void (PrintWindow::*save)(const QString&))
{
    // An empty path means the user cancelled. The suffix is added only when the name has none:
    // "report" becomes "report.pdf", while "report.txt" is kept as typed. Exceptions from the save
    // member pass through to the caller.
    QString path = ui::saveFileName(this, caption, filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    (this->*save)(path);
}

void PrintWindow::formClose(ui::CloseAction& action)
{
    action = ui::CloseAction::Free;
    // Gone for the user now, though deleted only when the event loop
    // comes round.
    windows().removeAll(this);
}

QList<PrintWindow*> openWindows()
{
    // Returns a copy, so a caller can iterate over it while windows close and remove themselves.
    return windows();
}

void PrintWindow::keepUsableUnderModalWindows()
{
    QWidget* modal = QApplication::activeModalWidget();
    // Acts only on windows without a parent, only while some modal widget is active, and never
    // when this window is that modal widget.
    if (modal && !parentWidget() && modal != this)
        moveUnder(modal);
}

void PrintWindow::moveUnder(QWidget* owner)
{
    // Geometry and visibility are saved because setParent hides the widget. The filter moves from
    // the old home to the new one, so hide events are watched on the current owner only. Adding
    // Qt::Window keeps the window top-level instead of embedding it in the owner. A null owner
    // leaves it standing alone with no filter installed.
    const QRect place = geometry();
    const bool shown = isVisible();
    if (home_)
        home_->removeEventFilter(this);
    home_ = owner;
    setParent(owner, windowFlags() | Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    setGeometry(place);
    if (shown)
        show();
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event)
{
    // home_ is a QPointer, so after the dialog is destroyed it reads null and no longer matches.
    // The next owner is the top-level window of the dialog's parent, or none. Returning false lets
    // the dialog still process its own hide.
    if (watched == home_ && event->type() == QEvent::Hide) {
        // The dialog is going: on to the window it belonged to.
        QWidget* next = home_->parentWidget() ? home_->parentWidget()->window() : nullptr;
        moveUnder(next);
        return false;
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace printengine
