#pragma once

#include <QApplication>
#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class WaitDialog;

namespace platform {
class FolderHandle;
class HeldFolder;
}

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
    // Sets the directory to remove and holds the folder above it from now
    // on (see holdTreeParent), so that a folder on the way that is swapped
    // for a link during the wait leads the removal nowhere; in a run as
    // root, a tree that another user can change is refused here.
    void setTargetDir(const QString &dir);
    // Nothing is to be removed: `reason` goes to the log and the result box
    // in place of the removal.
    void refuseRemoval(const QString &reason) { m_refusal = reason; }
    bool animate() const { return m_animate; }
    void setAnimate(bool on) { m_animate = on; }

    WaitDialog *waitDialog() const { return m_waitDialog.get(); }
    const QList<QPixmap> &frames() const { return m_frames; }

public slots:
    // Removes `targetDir` in up to ten attempts, inside the folder held
    // above it when that is still the folder its path leads to; then logs
    // and reports the outcome (a refusal with its reason) and quits.
    void slotStartRemoval();
    // Shows the next animation frame, when the animation is on.
    void slotAnimateWaitDialog();

private:
    // Why the tree is not removed now: the refusal, or the folder held
    // above it that its path no longer leads to; empty when it may go.
    QString whyNotRemovedNow() const;

    QString m_targetDir;
    std::unique_ptr<platform::HeldFolder> m_parent;
    QByteArray m_name;   // the tree's, inside the folder held
    QString m_path;      // the tree's, absolute and cleaned, for the log
    QString m_refusal;
    bool m_animate = true;
    QList<QPixmap> m_frames;
    std::unique_ptr<WaitDialog> m_waitDialog;
};

// Removes the directory `name` inside the folder `parent` held open, with
// its tree (named `path` in the log), keeping the windows alive between
// entries; every file and the directory that resist are logged as "Failed
// to remove: ...". True when the directory is gone.
bool removeDirectoryTree(const platform::FolderHandle &parent, const QByteArray &name, const QString &path);
