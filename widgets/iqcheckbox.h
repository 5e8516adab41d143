#pragma once

#include <QCheckBox>

// One product's check box on the products page. Its box stays visible on
// the dark skins' colours.
class IQCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit IQCheckBox(QWidget *parent = nullptr, const QString &name = QString());

protected:
    // The base's painting and hit test with the indicator palette.
    void initStyleOption(QStyleOptionButton *option) const override;
};
