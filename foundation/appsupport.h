#pragma once

class QWidget;

// The application's main widget: once the wizard dialog is set here, message
// boxes and the log viewer take its (skin) palette. Null until then.
QWidget *mainWidget();
void setMainWidget(QWidget *widget);

// Lets the application process the events that are pending, for at most
// `maxMs` milliseconds, so that windows repaint during long work.
void processPendingEvents(int maxMs);
