#pragma once
// What the chart and text windows share: a row of commands above the
// output (print through the system dialog, save as PDF, save as PNG,
// close), the line that replaces the output when the tables could not be
// read, and the list of the engine's open windows. A window deletes itself
// when closed; it outlives the job that opened it.
//
// Controls, by object name: ButtonPrint, ButtonSavePdf, ButtonSavePng,
// ButtonClose, LabelError; the window's own controls come after these in
// the command row.
#include "ui/form.h"

#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QImage;
class QLabel;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace printengine {

class PrintWindow : public ui::Form {
    Q_OBJECT
public:
    ~PrintWindow() override;

    // Shows text in place of the output; printing and saving are off then.
    void showError(const QString& text);
    // The text showError gave; empty while the window shows its output.
    QString errorText() const;

    // The whole output through the system print dialog (or the test seam).
    void print();
    // The whole output, page after page; throws std::runtime_error with an
    // Italian text when the file cannot be written.
    void savePdf(const QString& path);
    // What the window shows, as a picture; throws like savePdf.
    void savePng(const QString& path);

    // The size the window takes when its job leaves it to the engine.
    virtual QSize preferredSize() const = 0;

    // A window given no owner while a modal dialog runs would be blocked by
    // it, unusable until the dialog closes: it lives under the dialog
    // instead, and when that dialog goes it moves to the window the dialog
    // belonged to, and in the end stands on its own. Nothing when the
    // window has an owner or no modal dialog runs.
    void keepUsableUnderModalWindows();

protected:
    // Every side of a printed or saved page.
    static constexpr qreal kPageMarginMillimetres = 10;

    PrintWindow(const QString& objectName, QWidget* owner);

    QHBoxLayout* commandRow() const { return commands_; }
    // Puts content below the command row.
    void setContent(QWidget* content);

    // Paints every page on painter's device; between pages it calls
    // device.newPage(). The device is A4 in the orientation asked for.
    virtual void paintPages(QPainter& painter, QPagedPaintDevice& device) = 0;
    virtual QImage picture() = 0;
    virtual QPageLayout::Orientation pageOrientation() const = 0;

    void formClose(ui::CloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askAndSave(const QString& caption, const QString& filter, const QString& suffix,
                    void (PrintWindow::*save)(const QString&));
    void setOutputCommandsEnabled(bool enabled);

    QVBoxLayout* layout_;
    QHBoxLayout* commands_;
    QPushButton* print_;
    QPushButton* savePdf_;
    QPushButton* savePng_;
    QLabel* error_ = nullptr;
    QWidget* content_ = nullptr;
    QPointer<QWidget> home_; // the modal dialog the window lives under
    void moveUnder(QWidget* owner);
};

// The engine's windows open now (shown and not closed), oldest first.
QList<PrintWindow*> openWindows();

} // namespace printengine
