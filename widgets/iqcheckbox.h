#pragma once

#include <QCheckBox>

// One product's check box on the products page. Its box stays visible on
// the dark skins' colours, and while it has the focus a frame in its text
// colour surrounds its text: the style's own focus frame is drawn in the
// highlight colour, which is the panel's blue without a skin.
class IQCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit IQCheckBox(QWidget *parent = nullptr, const QString &name = QString());

protected:
    // The base's painting and hit test with the indicator palette.
    void initStyleOption(QStyleOptionButton *option) const override;
    void paintEvent(QPaintEvent *event) override;
};
