#pragma once

#include <QApplication>
#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class QDir;
class WaitDialog;

// The remover program: shows the wait window from its construction on and,
// when `slotStartRemoval` runs, removes the target directory tree, logs and
// reports the outcome and ends the event loop.
class MyApplication : public QApplication
{
    Q_OBJECT
public:
    MyApplication(int &argc, char **argv);
    ~MyApplication() override;

    QString targetDir() const { return m_targetDir; }
    void setTargetDir(const QString &dir) { m_targetDir = dir; }
    bool animate() const { return m_animate; }
    void setAnimate(bool on) { m_animate = on; }

    WaitDialog *waitDialog() const { return m_waitDialog.get(); }
    const QList<QPixmap> &frames() const { return m_frames; }

public slots:
    // Removes `targetDir` in up to ten attempts, then logs and reports the
    // outcome and quits.
    void slotStartRemoval();
    // Shows the next animation frame, when the animation is on.
    void slotAnimateWaitDialog();

private:
    QString m_targetDir;
    bool m_animate = true;
    QList<QPixmap> m_frames;
    std::unique_ptr<WaitDialog> m_waitDialog;
};

// Removes the tree of `dir` and the directory itself, keeping the windows
// alive between entries; every file and the directory that resist are
// logged as "Failed to remove: ...". True when the directory is gone; the
// root is refused.
bool removeDirectoryTree(const QDir &dir);
