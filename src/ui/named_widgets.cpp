/*
 * Builds push buttons and labels that carry their design name as object name, parented to the
 * given widget, which then frees them.
 */
#include "ui/named_widgets.h"

#include <QLabel>
#include <QPushButton>

namespace ui {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text, int textMargin)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // "&Save" with margin 20 is at least the pixel width of "Save" plus 20.
    if (textMargin > 0)
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')))
                                + textMargin);
    return button;
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace ui
