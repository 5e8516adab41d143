#include "remover/myapplication.h"

#include "boxes/messagebox.h"
#include "foundation/appsupport.h"
#include "foundation/directorytree.h"
#include "foundation/logfile.h"
#include "images/waitanimation.h"
#include "remover/waitdialog.h"

#include <QDir>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

namespace {

// The index of the next animation frame to show.
int frameIndex = 0;

constexpr int maximumAttempts = 10;

void logFailure(const QString &what)
{
    writeLog(QStringLiteral("Failed to remove: ") + logSafe(what) + QStringLiteral("\n"));
}

} // namespace

MyApplication::MyApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_frames(waitAnimationFrames())
{
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program ends after its result box, not when the wait window closes.
    setQuitOnLastWindowClosed(false);

    m_waitDialog = std::make_unique<WaitDialog>(m_frames.value(0));
    m_waitDialog->hide();
    m_waitDialog->resize(60, 60);
    if (const QScreen *screen = primaryScreen()) {
        const QRect desktop = screen->geometry();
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

void MyApplication::slotAnimateWaitDialog()
{
    if (!m_animate || m_frames.isEmpty())
        return;
    m_waitDialog->showFrame(m_frames.at(frameIndex));
    frameIndex = (frameIndex + 1) % int(m_frames.size());
}

void MyApplication::slotStartRemoval()
{
    setOverrideCursor(Qt::WaitCursor);
    const QDir dir(m_targetDir, QString(), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
    bool removed = false;
    for (int attempt = 0; attempt < maximumAttempts && !removed; ++attempt)
        removed = removeDirectoryTree(dir);
    m_waitDialog->close();
    restoreOverrideCursor();

    const QString caption = QStringLiteral("ZERN Uninstaller");
    if (removed) {
        writeLog(QStringLiteral("Successfully removed ZERN Application: ") + logSafe(m_targetDir)
                 + QStringLiteral("\n"));
        standardInformationBox(caption, tr("Successfully removed ZERN Application."));
    } else {
        logFailure(m_targetDir);
        standardCriticalBox(caption,
                            tr("Failed to remove directory\n'%1'!").arg(m_targetDir) + QStringLiteral("\n\n")
                                + tr("See %2\n for further information.")
                                      .arg(logFile ? logFile->logFilePath() : QString()));
    }
    quit();
}

bool removeDirectoryTree(const QDir &dir)
{
    TreeRemovalHooks hooks;
    hooks.beforeEntry = [] { processPendingEvents(100); };
    hooks.fileNotRemoved = logFailure;
    hooks.directoryNotRemoved = logFailure;
    return removeDirectoryRecursive(dir, hooks);
}
