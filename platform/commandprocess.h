#pragma once

#include <QProcess>

#include <sys/types.h>

namespace platform {

// A command that the run starts (a pre or post command, the host check
// command), in a process group of its own so that what it starts in turn
// can be ended with it. It ends with the run: when the object goes away
// while the command runs (its owner deleted, the program ending) the whole
// group is killed with SIGKILL, which no command can ignore; when this
// program dies without that, the system kills the command itself, and a
// terminating signal (SIGTERM, SIGINT, SIGHUP) that this program leaves at
// its default kills the group before it ends the program.
class CommandProcess : public QProcess
{
    Q_OBJECT
public:
    explicit CommandProcess(QObject *parent = nullptr);
    ~CommandProcess() override;

    // Kills the command and every process of its group, when it runs.
    void killGroup();

private:
    void forgetGroup();

    pid_t m_group = 0;
};

} // namespace platform
