#pragma once

#include <QCheckBox>

// One product's check box on the products page. Its box stays visible on
// the dark skins' colours, and while it has the focus a frame in its text
// colour surrounds its text: the style's own focus frame is drawn in the
// highlight colour, which is the panel's blue without a skin. A text longer
// than the box ends in "…", and its tool tip (unless it has one of its
// own) then shows the whole text.
class IQCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit IQCheckBox(QWidget *parent = nullptr, const QString &name = QString());

    // The text as drawn, its accelerator's "&" included.
    QString shownText() const;

protected:
    // The base's painting and hit test with the indicator palette and the
    // text as drawn.
    void initStyleOption(QStyleOptionButton *option) const override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
