#pragma once
// TEditData: a single-line edit that guides the typing of a date as
// dd/mm/yyyy. After each key release it completes a day or a month with
// its "/" and turns a two-digit year into four digits. A part that cannot
// be a day, a month or a year is left as typed and the field says why
// beside it: selected, it would be replaced by the next key, and a user
// typing on would get another, valid date. It never checks the whole date:
// forms do when they store it.
#include <QLineEdit>
#include <QString>

namespace environment {

// What a key release makes of the text: the new text with the caret at its
// end, and why a part of it cannot be (empty when it can).
struct GuidaData {
    QString testo;
    QString avviso;
};

// The rules for the text as it is after a key release.
GuidaData guidaData(const QString& testo);

class TEditData : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditData(QWidget* parent = nullptr);
    // Why the text as typed cannot be a date, shown beside the field; empty
    // when nothing was refused at the last key release.
    QString avviso() const { return avviso_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString avviso_;
};

} // namespace environment
