#include "query/edit_cond_form.h"

#include "ui/guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace query {

namespace {

// A memo that takes at most a given number of characters from the user, as
// a Windows edit with a text limit does: a key that would go beyond it is
// refused, a paste is cut to the room left. Text the program sets is not
// limited.
class MemoLimitato : public QPlainTextEdit {
public:
    MemoLimitato(int massimo, QWidget* parent)
        : QPlainTextEdit(parent)
        , massimo_(massimo)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (inserisceTesto(*event) && spazio() < 1) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText())
            return;
        insertPlainText(source->text().left(qMax(0, spazio())));
    }

private:
    static bool inserisceTesto(const QKeyEvent& event)
    {
        if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
            return true;
        const QString testo = event.text();
        return !testo.isEmpty() && testo.at(0).isPrint()
            && !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }

    // Characters still free once the selection, which typing replaces, is gone.
    int spazio() const
    {
        const auto usati = toPlainText().size() - textCursor().selectedText().size();
        return massimo_ - static_cast<int>(usati);
    }

    int massimo_;
};

} // namespace

TEditCondForm::TEditCondForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("EditCondForm"));
    setPosition(ui::Position::ScreenCenter);
    setCaption(QStringLiteral("EDITAZIONE CONDIZIONE QUERY"));
    // The frame offers the system menu and iconise; it can still be
    // stretched to read a long condition.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setClientSize(520, 180);

    Memo1 = new MemoLimitato(kMassimoCaratteri, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    // Long conditions wrap at the memo's width: only the lines scroll.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setFixedSize(75, 25);
    CancelBtn = new QPushButton(QStringLiteral("Annulla"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setFixedSize(75, 25);
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);

    auto* bottoni = new QHBoxLayout(Panel1);
    bottoni->setContentsMargins(0, 0, 0, 0);
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);

    ui::connect(OKBtn, &QPushButton::clicked, this, &TEditCondForm::OKBtnClick);
    ui::connect(CancelBtn, &QPushButton::clicked, this, &TEditCondForm::CancelBtnClick);
}

void TEditCondForm::formShow()
{
    Scelta = 2;
    Memo1->setFocus();
}

void TEditCondForm::OKBtnClick()
{
    Scelta = 1;
    setModalResult(ui::mrOk);
}

void TEditCondForm::CancelBtnClick()
{
    Scelta = 2;
    setModalResult(ui::mrCancel);
}

} // namespace query
