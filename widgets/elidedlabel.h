#pragma once

#include <QLabel>

// A one-line label that never asks for more width than its place: a text
// longer than the label ends in "…", and while it does, the label's tool
// tip (unless it has one of its own) shows the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text as drawn: the whole text, or its start and "…".
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
