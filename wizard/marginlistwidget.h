#pragma once

#include <QListWidget>

// A list widget whose items keep a margin from its frame on every side. The
// margin shows the list's own window colour, not what lies beneath it.
class MarginListWidget : public QListWidget
{
public:
    MarginListWidget(int margin, QWidget *parent);
};
