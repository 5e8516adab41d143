#pragma once

#include <QWidget>

class QPixmap;

// The remover's small borderless wait window: it shows one frame of the wait
// animation at a time, shaped by the frame's mask. A mouse press minimises
// it, so that it can be moved out of the way.
class WaitDialog : public QWidget
{
    Q_OBJECT
public:
    explicit WaitDialog(const QPixmap &icon);

    // Makes `frame` the window's picture and shape.
    void showFrame(const QPixmap &frame);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
