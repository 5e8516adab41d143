/*
 * The remover's frameless wait window: each frame becomes its background and its shape, and a
 * click minimises it.
 */
#include "remover/waitdialog.h"

#include <QBitmap>
#include <QIcon>
#include <QPixmap>

WaitDialog::WaitDialog(const QPixmap &icon)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("waitDlg"));
    setWindowIcon(QIcon(icon));
    setWindowTitle(QStringLiteral("ZERN Uninstaller"));
    setAutoFillBackground(true);
}

void WaitDialog::showFrame(const QPixmap &frame)
{
    QPalette background = palette();
    // The frame is drawn as the background brush, which autoFillBackground paints.
    background.setBrush(backgroundRole(), QBrush(frame));
    setPalette(background);
    const QBitmap mask = frame.mask();
    // A frame without transparency has a null mask; the previous shape is then kept.
    if (!mask.isNull())
        setMask(mask);
    update();
}

void WaitDialog::mousePressEvent(QMouseEvent *)
{
    showMinimized();
}
