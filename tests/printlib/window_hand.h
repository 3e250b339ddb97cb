#pragma once
// Answers the windows the print library opens. The library has its own
// copy of the UI layer, out of reach of the test seams, so its windows are
// real modal windows: this looks at the active modal window every few
// milliseconds and works it as a user would, through its named controls.
// A preview is saved as PDF (through the save dialog) and then closed; a
// message box is recorded and answered with its first button. Each action
// is queued, so the nested event loop it opens leaves the polling free.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace printlib_test {

class WindowHand {
public:
    // Previews are saved as pdfPath, pdfPath with "-2" before ".pdf" for
    // the second one, and so on.
    explicit WindowHand(QString pdfPath)
        : pdfPath_(std::move(pdfPath))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    struct Message {
        QString text;
        QMessageBox::Icon icon;
    };
    const QList<Message>& messages() const { return messages_; }
    const QStringList& savedPreviews() const { return saved_; }

private:
    void look()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window == handled_)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            handled_ = window;
            messages_.append({box->text(), box->icon()});
            queueClick(box->buttons().value(0));
        } else if (window->objectName() == QLatin1String("SaveFileDialog")) {
            handled_ = window;
            window->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nextPdf());
            QMetaObject::invokeMethod(window, "accept", Qt::QueuedConnection);
        } else if (window->objectName() == QLatin1String("ReportPreviewWindow")) {
            const bool saved = savedWindow_ == window;
            handled_ = window;
            savedWindow_ = window;
            // Saving opens a dialog on top; once it is gone, the preview
            // is active again and is closed.
            queueClick(window->findChild<QAbstractButton*>(saved ? QStringLiteral("ButtonClose")
                                                                 : QStringLiteral("ButtonSavePdf")));
        }
    }

    QString nextPdf()
    {
        QString path = pdfPath_;
        if (!saved_.isEmpty())
            path.insert(path.size() - 4, QStringLiteral("-%1").arg(saved_.size() + 1));
        saved_ << path;
        return path;
    }

    static void queueClick(QAbstractButton* button)
    {
        if (button)
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    QString pdfPath_;
    QTimer timer_;
    QPointer<QWidget> handled_;
    QPointer<QWidget> savedWindow_;
    QList<Message> messages_;
    QStringList saved_;
};

} // namespace printlib_test
