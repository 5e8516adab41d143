#pragma once

#include <QCheckBox>

// One product's check box on the products page.
class IQCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit IQCheckBox(QWidget *parent = nullptr, const QString &name = QString());
};
