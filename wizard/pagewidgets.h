#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QWidget;

// Small helpers the page builders share: the skin's label colours, labels
// and the placement of a Browse button beside its field.

// Whether a skin is in use (skinType not 0).
bool withSkin();
// The text and background colours of the pages' labels: white text in every
// skin.
QColor labelTextColour();
QColor labelBackgroundColour();

// Gives the widget the text colour (its foreground role) and the background
// colour (its background role) in every colour group, and lets it paint its
// background.
void setWidgetColours(QWidget *widget, const QColor &text, const QColor &background);

// A label with the given name, text and geometry, in the given colours and
// with a margin of 5.
QLabel *pageLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                  const QColor &textColour, const QColor &backgroundColour);

// The page's background picture: a label of that name at (0, 0), 1024 x 493
// with a skin and 751 x 493 without, showing the picture scaled.
QLabel *backgroundPictureLabel(QWidget *page, const QString &name, const QPixmap &picture);

// Places the button right of the edit, 10 pixels away, at its preferred
// size, its bottom on the edit's bottom.
void placeButtonBeside(QPushButton *button, const QLineEdit *edit);
