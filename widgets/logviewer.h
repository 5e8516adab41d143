#pragma once

class QPlainTextEdit;
class QWidget;

// The views of the run's log: they show the last part of what the log file
// holds so far, with a line saying how much came before it, and then every
// line the run writes.

// The most lines a view of the log holds: as new ones come the oldest go,
// so that a view costs the same however long the run logs.
constexpr int logViewMaxLines = 5000;

// Opens (building it on the first call) or raises the log viewer window.
void showLogViewer(QWidget *parent);
// Makes `edit` show the log so far and every line from now on; null changes
// nothing, a second call moves the live lines to the new view. The view
// shows its newest lines and follows each new one, unless the user has
// scrolled up to read; scrolled back to the end, it follows again.
void attachLogMirror(QPlainTextEdit *edit);
