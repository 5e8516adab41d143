#include "platform/commandprocess.h"

#include <atomic>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {

// The process groups of the commands that run, for a signal that ends this
// program: one command runs at a time, a few slots are room enough.
std::atomic<pid_t> runningGroups[8];

void killRunningGroups()
{
    for (std::atomic<pid_t> &group : runningGroups) {
        const pid_t pid = group.load();
        if (pid > 0)
            ::kill(-pid, SIGKILL);
    }
}

// A signal that would end the program ends its commands first, then the
// program as it would have without the handler.
void endWithCommands(int signal)
{
    killRunningGroups();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void endCommandsOnTerminatingSignals()
{
    static const bool installed = [] {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction old {};
            // A signal that is ignored, or that someone handles, stays so.
            if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = endWithCommands;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

void setGroup(pid_t from, pid_t to)
{
    for (std::atomic<pid_t> &group : runningGroups) {
        pid_t expected = from;
        if (group.compare_exchange_strong(expected, to))
            return;
    }
}

} // namespace

CommandProcess::CommandProcess(QObject *parent)
    : QProcess(parent)
{
    endCommandsOnTerminatingSignals();
    // In the child, between fork and exec: only async-signal-safe calls.
    const pid_t owner = ::getpid();
    setChildProcessModifier([owner] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The owner may have died before the request was made.
        if (::getppid() != owner)
            ::raise(SIGKILL);
    });
    connect(this, &QProcess::started, this, [this] {
        m_group = pid_t(processId());
        setGroup(0, m_group);
    });
    // Once the command has ended, what it left running is its own, and the
    // number may soon name another group.
    connect(this, &QProcess::finished, this, &CommandProcess::forgetGroup);
}

CommandProcess::~CommandProcess()
{
    killGroup();
    forgetGroup();
}

void CommandProcess::killGroup()
{
    if (state() == QProcess::NotRunning)
        return;
    const qint64 pid = processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

void CommandProcess::forgetGroup()
{
    if (m_group > 0)
        setGroup(m_group, 0);
    m_group = 0;
}

} // namespace platform
