#include "environment/edit_data.h"

#include <QKeyEvent>
#include <QToolTip>

namespace environment {

namespace {

// The number the decimal digits among the characters make; 0 without any.
int digitsValue(QStringView text)
{
    int value = 0;
    for (const QChar c : text)
        if (c.isDigit())
            value = value * 10 + c.digitValue();
    return value;
}

bool twoDigits(QStringView text)
{
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit();
}

// Keys that move the caret or take characters away: the text is left as
// the user made it (Ctrl+Break is the cancel key).
bool leavesTextAlone(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Cancel:
        return true;
    case Qt::Key_Pause:
        return event.modifiers() & Qt::ControlModifier;
    default:
        return false;
    }
}

} // namespace

GuidaData guidaData(const QString& testo)
{
    GuidaData esito{testo};
    switch (testo.size()) {
    case 2: {
        const int giorno = digitsValue(testo);
        if (giorno < 1 || giorno > 31) {
            esito.avviso = QStringLiteral("Giorno non valido: \"%1\"").arg(testo);
        } else {
            esito.testo = (giorno < 10 ? QStringLiteral("0") + QString::number(giorno) : testo) + QLatin1Char('/');
        }
        break;
    }
    case 5: {
        const int mese = digitsValue(QStringView(testo).mid(3, 2));
        if (mese < 1 || mese > 12) {
            esito.avviso = QStringLiteral("Mese non valido: \"%1\"").arg(testo.mid(3, 2));
        } else {
            esito.testo = (mese >= 10 ? testo : testo.left(3) + QLatin1Char('0') + QString::number(mese))
                          + QLatin1Char('/');
        }
        break;
    }
    case 8: {
        const QStringView anno = QStringView(testo).mid(6, 2);
        if (!twoDigits(anno)) {
            esito.avviso = QStringLiteral("Anno non valido: \"%1\"").arg(anno.toString());
            break;
        }
        // 19 and 20 are the start of a four-digit year still being typed.
        const int valore = anno.toInt();
        if (valore != 19 && valore != 20)
            esito.testo = testo.left(6) + QString::number(valore < 50 ? 2000 + valore : 1900 + valore);
        break;
    }
    default:
        break;
    }
    return esito;
}

TEditData::TEditData(QWidget* parent)
    : QLineEdit(parent)
{
}

void TEditData::keyPressEvent(QKeyEvent* event)
{
    // The "/" the control has just written is not written twice when the
    // user types it too: "01/03/2026" typed in full stays that date.
    if (event->text() == QLatin1String("/") && !hasSelectedText() && cursorPosition() == text().size()
        && text().endsWith(QLatin1Char('/'))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEditData::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key releases once, when it is let go.
    if (event->isAutoRepeat() || leavesTextAlone(*event))
        return;
    const GuidaData esito = guidaData(text());
    const bool mostrato = !avviso_.isEmpty();
    avviso_ = esito.avviso;
    if (!avviso_.isEmpty())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), avviso_, this);
    else if (mostrato)
        QToolTip::hideText();
    if (esito.testo != text())
        setText(esito.testo);
    setCursorPosition(static_cast<int>(text().size()));
}

} // namespace environment
