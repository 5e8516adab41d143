#pragma once

#include <QLineEdit>

// A line edit that tells when it loses the keyboard focus, whether or not
// its text was changed (the pages clean a typed directory then).
class FocusLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FocusLineEdit(QWidget *parent = nullptr, const QString &name = QString());

signals:
    void lostFocus();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
