#pragma once

#include <QPointer>
#include <QProgressBar>

class QLabel;
class QTimer;

// The progress bar of a progress page. Counting: `advance` adds unpacked
// entries and mirrors "done/total" in a buddy label. Busy: between
// startAnimation and stopAnimation the range is 0..0 and a timer keeps the
// busy indicator moving. Its groove stays visible on the dark skins'
// colours, also while the bar is idle.
class IQProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit IQProgressBar(QWidget *parent = nullptr, const QString &name = QString());

    // The buddy label; the bar does not own it.
    void setLabel(QLabel *label);
    void advance(int steps);
    void startAnimation();
    void stopAnimation();

public slots:
    // Resets the bar and empties the buddy label. (It hides the base's
    // reset, so call it through an IQProgressBar.)
    void reset();

protected:
    // The base's painting with the indicator palette: the base keeps track
    // of what it painted last, so that a step that changes nothing on the
    // screen repaints nothing.
    void initStyleOption(QStyleOptionProgressBar *option) const override;

private slots:
    void slotAnimateProgressBar();

private:
    QTimer *m_timer = nullptr;
    QPointer<QLabel> m_label;
};
