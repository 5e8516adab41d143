#pragma once

// Shows the application's wait cursor for the length of a task and removes
// it exactly once: at `restore`, or at the end of the scope.
//
// A message box takes the wait cursor away itself, so that it does not show
// over the box; after such a box the task calls `restoredByBox` and the
// cursor of an outer task stays where it is.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void restore();
    void restoredByBox() { m_shown = false; }

private:
    bool m_shown = true;
};
