/*
 * Shared helpers for the page builders: the skin decides the label colours, background pictures
 * are scaled labels at the page's origin, and Browse buttons are aligned to their fields.
 */
#include "wizard/pagewidgets.h"

#include "widgets/skinglobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

bool withSkin()
{
    return skinType != 0;
}

QColor labelTextColour()
{
    // The two skin colours swap roles: with a skin, text is B on A; without one, text is A on B.
    return withSkin() ? skinColorB : skinColorA;
}

QColor labelBackgroundColour()
{
    return withSkin() ? skinColorA : skinColorB;
}

void setWidgetColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette palette = widget->palette();
    // All three groups are set, so a disabled widget keeps the same colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, widget->foregroundRole(), text);
        palette.setColor(group, widget->backgroundRole(), background);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *pageLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                  const QColor &textColour, const QColor &backgroundColour)
{
    QLabel *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setMargin(5);
    setWidgetColours(label, textColour, backgroundColour);
    return label;
}

QLabel *backgroundPictureLabel(QWidget *page, const QString &name, const QPixmap &picture)
{
    QLabel *label = new QLabel(page);
    label->setObjectName(name);
    // Skinned pages are 1024 wide and plain ones 751; the height is 493 either way.
    label->setGeometry(0, 0, withSkin() ? 1024 : 751, 493);
    label->setPixmap(picture);
    label->setScaledContents(true);
    // An opaque picture covers the whole label: what lies beneath (the
    // form's own pictures on the products page) need not be painted.
    label->setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull() && !picture.hasAlphaChannel());
    return label;
}

void placeButtonBeside(QPushButton *button, const QLineEdit *edit)
{
    const QRect field = edit->geometry();
    // setGeometry fixes x and a 75-pixel fallback, resize takes the size hint, and move lines up
    // the bottom edges: an edit at (10, 20), 200 x 24, with a 30-high button puts the button at
    // (220, 14).
    button->setGeometry(field.x() + field.width() + 10, field.y(), 75, field.height());
    button->resize(button->sizeHint());
    button->move(field.x() + field.width() + 10, field.y() + field.height() - button->height());
}
