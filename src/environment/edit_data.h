#pragma once
// TEditData: a single-line edit that guides the typing of a date as
// dd/mm/yyyy. After each key release it completes a day or a month with
// its "/", turns a two-digit year into four digits, and selects a part that
// cannot be a day, a month or a year, so that the next key replaces it. It
// never checks the whole date: forms do when they store it.
#include <QLineEdit>
#include <QString>

namespace environment {

// What a key release makes of the text: the new text with the caret at its
// end, or a selection to make in the text as it stands (start >= 0).
struct GuidaData {
    QString testo;
    int inizioSelezione = -1;
    int lunghezzaSelezione = 0;
};

// The rules for the text as it is after a key release.
GuidaData guidaData(const QString& testo);

class TEditData : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditData(QWidget* parent = nullptr);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace environment
