#pragma once

class QWidget;

// The application's main widget: once the wizard dialog is set here, message
// boxes and the log viewer take its (skin) palette. Null until then.
QWidget *mainWidget();
void setMainWidget(QWidget *widget);
