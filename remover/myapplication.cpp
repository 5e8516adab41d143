/*
 * The remover application. The constructor shows the centred wait window and starts an 80 ms timer
 * that steps the animation. setTargetDir holds the folder above the target and records the
 * target's name inside it. slotStartRemoval runs later, checks that the path still leads to the
 * held folder, removes the tree through that handle in up to ten attempts, reports the outcome and
 * quits. m_parent, m_name and m_refusal carry the state from setTargetDir to slotStartRemoval.
 */
#include "remover/myapplication.h"

#include "boxes/messagebox.h"
#include "foundation/appsupport.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "images/waitanimation.h"
#include "platform/heldfolder.h"
#include "remover/waitdialog.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

namespace {

// The index of the next animation frame to show.
int frameIndex = 0;

// Each attempt starts over from the held folder and stops at the first success.
constexpr int maximumAttempts = 10;

void logFailure(const QString &what)
{
    // The name passes through logSafe before it reaches the log.
    writeLog(QStringLiteral("Failed to remove: ") + logSafe(what) + QStringLiteral("\n"));
}

} // namespace

MyApplication::MyApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_parent(std::make_unique<platform::HeldFolder>())
    , m_frames(waitAnimationFrames())
{
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends after its result box, not when the wait window closes.
    setQuitOnLastWindowClosed(false);

    // value(0) gives a null pixmap when there are no frames, so construction still works with an
    // empty list.
    m_waitDialog = std::make_unique<WaitDialog>(m_frames.value(0));
    m_waitDialog->hide();
    m_waitDialog->resize(60, 60);
    // With no primary screen, the window keeps its default position.
    if (const QScreen *screen = primaryScreen()) {
        const QRect desktop = screen->geometry();
        // For example, a 1920x1080 screen places the 60x60 window at (930, 510).
        m_waitDialog->move((desktop.width() - m_waitDialog->width()) / 2,
                           (desktop.height() - m_waitDialog->height()) / 2);
    }
    slotAnimateWaitDialog();
    m_waitDialog->show();

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("t1"));
    timer->setInterval(80);
    connect(timer, &QTimer::timeout, this, &MyApplication::slotAnimateWaitDialog);
    timer->start();
}

MyApplication::~MyApplication() = default;

void MyApplication::setTargetDir(const QString &dir)
{
    m_targetDir = dir;
    // The previous target's state is cleared first, so a failed hold leaves nothing of it.
    m_name.clear();
    m_path.clear();
    m_refusal.clear();
    *m_parent = platform::HeldFolder();
    if (dir.isEmpty() || !holdTreeParent(QDir(dir), *m_parent, m_name, m_refusal)) {
        *m_parent = platform::HeldFolder();
        return;
    }
    const QString parent = m_parent->path();
    // Joins with a single slash: parent "/" and name "app" give "/app", and "/opt" gives
    // "/opt/app".
    m_path = (parent.endsWith(QLatin1Char('/')) ? parent : parent + QLatin1Char('/')) + QFile::decodeName(m_name);
}

QString MyApplication::whyNotRemovedNow() const
{
    // A target that was never held and has no refusal returns empty here; slotStartRemoval then
    // removes nothing and reports a failure without a reason.
    if (!m_refusal.isEmpty() || !m_parent->isHeld())
        return m_refusal;
    // Reached again from "/" as at the start: a folder on the way moved or
    // swapped for a link since then is no longer the one held.
    platform::HeldFolder now;
    QByteArray name;
    QString reason;
    if (!holdTreeParent(QDir(m_targetDir), now, name, reason))
        return reason;
    // Folder identity is compared, not paths, so a same-named replacement is caught.
    if (!now.folder().isSameFolderAs(m_parent->folder()))
        return tr("%1 was moved or replaced during the wait")
            .arg(QLatin1Char('"') + m_parent->path() + QLatin1Char('"'));
    return QString();
}

void MyApplication::slotAnimateWaitDialog()
{
    if (!m_animate || m_frames.isEmpty())
        return;
    m_waitDialog->showFrame(m_frames.at(frameIndex));
    // Wraps around: with 8 frames, index 7 is followed by 0. The index lives at file scope.
    frameIndex = (frameIndex + 1) % int(m_frames.size());
}

void MyApplication::slotStartRemoval()
{
    setOverrideCursor(Qt::WaitCursor);
    const QString refusal = whyNotRemovedNow();
    bool removed = false;
    if (!refusal.isEmpty())
        logRefusedRemoval(refusal);
    else if (m_parent->isHeld()) {
        // The loop ends at the first attempt that reports the directory gone.
        for (int attempt = 0; attempt < maximumAttempts && !removed; ++attempt)
            removed = removeDirectoryTree(m_parent->folder(), m_name, m_path);
    }
    // The wait window closes before the result box opens; the event loop keeps running because
    // quitting on the last window is off.
    m_waitDialog->close();
    restoreOverrideCursor();

    const QString caption = QStringLiteral("ZERN Uninstaller");
    if (removed) {
        writeLog(QStringLiteral("Successfully removed ZERN Application: ") + logSafe(m_targetDir)
                 + QStringLiteral("\n"));
        standardInformationBox(caption, tr("Successfully removed ZERN Application."));
    } else {
        logFailure(m_targetDir);
        const QString why = refusal.isEmpty() ? QString() : refusal + QStringLiteral("\n\n");
        standardCriticalBox(caption,
                            tr("Failed to remove directory\n'%1'!").arg(m_targetDir) + QStringLiteral("\n\n") + why
                                + tr("See %2\n for further information.")
                                      .arg(logFile ? logFile->logFilePath() : QString()));
    }
    quit();
}

bool removeDirectoryTree(const platform::FolderHandle &parent, const QByteArray &name, const QString &path)
{
    TreeRemovalHooks hooks;
    // Pending events are handled for up to 100 ms before each entry, so the wait window keeps
    // animating during a long removal.
    hooks.beforeEntry = [] { processPendingEvents(100); };
    hooks.fileNotRemoved = logFailure;
    hooks.directoryNotRemoved = logFailure;
    return removeSubfolderRecursive(parent, name, path, hooks);
}
