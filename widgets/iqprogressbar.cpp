/*
 * Drives a QProgressBar in two modes. advance adds to the value and writes "value/maximum" into
 * the buddy label. startAnimation switches to a 0..0 range whose value a timer raises by
 * animationStep every animationIntervalMs. stopAnimation then deletes the timer and resets the
 * bar.
 */
#include "widgets/iqprogressbar.h"

#include "widgets/indicatorpalette.h"

#include <QLabel>
#include <QStyleOptionProgressBar>
#include <QTimer>

namespace {
constexpr int animationIntervalMs = 33;
constexpr int animationStep = 3;
} // namespace

IQProgressBar::IQProgressBar(QWidget *parent, const QString &name)
    : QProgressBar(parent)
{
    setObjectName(name);
}

void IQProgressBar::setLabel(QLabel *label)
{
    m_label = label;
}

void IQProgressBar::advance(int steps)
{
    const int progress = value() + steps;
    setValue(progress);
    // Past the maximum the label keeps its last text; with maximum 10 and value 9, advance(3)
    // gives 12 and leaves the label as it was.
    if (m_label && progress <= maximum())
        m_label->setText(QStringLiteral("%1/%2").arg(progress).arg(maximum()));
}

void IQProgressBar::reset()
{
    QProgressBar::reset();
    if (m_label)
        m_label->setText(QString());
}

void IQProgressBar::startAnimation()
{
    // One animation at a time: a second start replaces the running timer
    // instead of leaving it to fire for ever.
    delete m_timer;
    m_timer = nullptr;
    reset();
    // Minimum and maximum both 0 make the bar show as busy instead of as a fraction.
    setMaximum(0);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("t1"));
    connect(m_timer, &QTimer::timeout, this, &IQProgressBar::slotAnimateProgressBar);
    m_timer->start(animationIntervalMs);
}

void IQProgressBar::stopAnimation()
{
    if (!m_timer)
        return;
    m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
    reset();
}

void IQProgressBar::initStyleOption(QStyleOptionProgressBar *option) const
{
    QProgressBar::initStyleOption(option);
    option->palette = indicatorPalette(option->palette);
}

void IQProgressBar::slotAnimateProgressBar()
{
    setValue(value() + animationStep);
}
