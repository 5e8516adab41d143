#pragma once

class QPlainTextEdit;
class QWidget;

// The views of the run's log: they show what the log file holds so far and
// then every line the run writes.

// Opens (building it on the first call) or raises the log viewer window.
void showLogViewer(QWidget *parent);
// Makes `edit` show the log so far and every line from now on; null changes
// nothing, a second call moves the live lines to the new view. The view
// shows its newest lines and follows each new one, unless the user has
// scrolled up to read; scrolled back to the end, it follows again.
void attachLogMirror(QPlainTextEdit *edit);
