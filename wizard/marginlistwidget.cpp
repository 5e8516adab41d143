/*
 * Insets the viewport on every side and fills the background, so the margins show the list's
 * colour.
 */
#include "wizard/marginlistwidget.h"

MarginListWidget::MarginListWidget(int margin, QWidget *parent)
    : QListWidget(parent)
{
    setViewportMargins(margin, margin, margin, margin);
    setAutoFillBackground(true);
}
