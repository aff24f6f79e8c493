// Running pellorin-cli natively: posix_spawn with its stdout in a pipe (or a file) and its stderr
// in a pipe or on a pseudo-terminal, both read while it runs.
#include "tests/cli/cli_run.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the program with descriptors of the test's choosing, gathers what it writes, and turns
// its end into a CliRun. Start keeps the parent's ends of the streams, Drain moves what has
// arrived into run, and Wait drains both to their end before it reaps the child, because a child
// blocked on a full pipe would not exit. HasEnded drains too, then looks at the child without
// reaping it, which leaves that to Wait. The destructor calls Wait as well, and a second call just
// returns the stored result.
extern char** environ;

const std::string& CliPath() {
    static const std::string path = PELLORIN_CLI;
    return path;
}

struct CliProcess::Impl {
    // Stays -1 when the start fails; Wait then returns at once with exitCode -1.
    pid_t pid = -1;
    int outFd = -1, errFd = -1;
    int inputTerminal = -1;   // stdinOnTerminal: the terminal's other end, on which the input is typed
    FILE* outFile = nullptr;  // stdoutToFile: where stdout went
    CliRun run;
    bool waited = false;

    void Start(const std::vector<std::string>& arguments, const CliOptions& options) {
        int outPipe[2] = {-1, -1}, errEnds[2] = {-1, -1};
        if (options.stdoutToFile) {
            outFile = std::tmpfile();
        } else if (pipe(outPipe) != 0) {
            return;
        }
        // openpty and pipe both put the end to read first and the child's end second, so the rest
        // of Start treats them alike.
        if (options.stderrOnTerminal ? openpty(&errEnds[0], &errEnds[1], nullptr, nullptr, nullptr) != 0
                                     : pipe(errEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int inEnds[2] = {-1, -1};
        if (options.stdinOnTerminal) {
            if (openpty(&inEnds[0], &inEnds[1], nullptr, nullptr, nullptr) != 0) return;
            posix_spawn_file_actions_adddup2(&actions, inEnds[1], 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_adddup2(&actions, outFile ? fileno(outFile) : outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errEnds[1], 2);
        std::vector<std::string> command;
        if (options.asOrdinaryUser && geteuid() == 0) {
            // posix_spawn does no PATH search, hence the full path. setpriv replaces itself with
            // the program, so pid and exit status are the program's.
            command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        }
        command.push_back(CliPath());
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of command, which must not change from here until the
        // spawn.
        for (std::string& part : command) argv.push_back(&part[0]);
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must let go of the child's ends, or the reads would not see an end of file
        // and Wait would not return.
        if (outPipe[1] >= 0) close(outPipe[1]);
        close(errEnds[1]);
        if (inEnds[1] >= 0) {
            close(inEnds[1]);
            inputTerminal = inEnds[0];
            if (write(inputTerminal, options.terminalInput.data(), options.terminalInput.size()) < 0)
                pid = -1;
        }
        outFd = outPipe[0];
        errFd = errEnds[0];
    }

    // Reads whatever both streams offer; false once both have ended.
    bool Drain(int timeoutMs) {
        // poll skips a negative descriptor, so a stream that has ended can stay in the array.
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0) return outFd >= 0 || errFd >= 0;
        std::string* targets[2] = {&run.out, &run.err};
        int* ends[2] = {&outFd, &errFd};
        for (int i = 0; i < 2; ++i) {
            if (*ends[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t count = read(*ends[i], buffer, sizeof buffer);
            if (count > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {  // a pseudo-terminal ends with EIO
                close(*ends[i]);
                *ends[i] = -1;
            }
        }
        return outFd >= 0 || errFd >= 0;
    }

    CliRun Wait() {
        if (waited) return run;
        waited = true;
        if (pid < 0) return run;
        while (Drain(-1)) {}
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (inputTerminal >= 0) close(inputTerminal);
        if (outFile) {
            // The child wrote through the same open file, which left the shared offset at the end.
            std::rewind(outFile);
            char buffer[65536];
            std::size_t count;
            while ((count = std::fread(buffer, 1, sizeof buffer, outFile)) > 0) run.out.append(buffer, count);
            std::fclose(outFile);
        }
        return run;
    }
};

CliProcess::CliProcess(const std::vector<std::string>& arguments, const CliOptions& options)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->Start(arguments, options);
}

CliProcess::~CliProcess() { m_impl->Wait(); }

bool CliProcess::HasEnded() {
    if (m_impl->pid < 0) return true;
    m_impl->Drain(0);
    // With WNOHANG, waitid returns 0 even if the child still runs; si_pid then stays 0, which is
    // why info starts zeroed. WNOWAIT keeps the child for waitpid.
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(m_impl->pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == m_impl->pid;
}

CliRun CliProcess::Wait() { return m_impl->Wait(); }

CliRun RunCli(const std::vector<std::string>& arguments, const CliOptions& options) {
    return CliProcess(arguments, options).Wait();
}
