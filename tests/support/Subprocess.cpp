/*
 * Runs a program as a child and merges its stdout and stderr into one pipe. Before exec, the child
 * is reset to a shell-like state and the options are applied. The parent collects output with
 * drain() and reaps the child with running(), which treats a status_ of -2 as not yet reaped.
 * wait() repeats both until exit or timeout, then keeps reading until the pipe closes. run() is
 * the constructor, wait() and output() in one call.
 */
#include "Subprocess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace subprocess {

Process::Process(const std::vector<std::string>& argv, const Options& options) {
    int fds[2];
    // O_CLOEXEC closes both pipe ends at exec; the dup2 copies on fds 1 and 2 lack the flag and
    // survive. An empty argv or a failed pipe returns before forking.
    if (argv.empty() || pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        // The file is opened without O_CREAT, so it must already exist. Only stdout moves there;
        // stderr stays on the pipe.
        if (!options.standardOutput.empty()) {
            const int out = open(options.standardOutput.c_str(), O_WRONLY | O_CLOEXEC);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(kSetupFailed);
        }
        // Dispositions survive exec: the program starts as from a shell, not as the test runs.
        for (int number = 1; number < NSIG; ++number)
            ::signal(number, SIG_DFL);
        // Applied after the reset, so these are the only ignored signals the program inherits.
        for (int number : options.ignoredSignals)
            ::signal(number, SIG_IGN);
        // The signal mask is inherited across fork and exec, so it is cleared explicitly.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exit codes 126 and 127, as shells use them, tell a chdir failure apart from an exec
        // failure.
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(126);
        for (const std::string& name : options.unset)
            unsetenv(name.c_str());
        if (options.fileSizeLimit >= 0) {
            // Soft and hard limits are equal. Writing past the limit raises SIGXFSZ, or fails with
            // EFBIG if that signal is ignored.
            const rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kSetupFailed);
        }
        // Dropped from the bounding set: root's capabilities after exec come from it. Both
        // overrides: reading a file needs only the second.
        if (options.obeyPermissions && geteuid() == 0 &&
            (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
             prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
            _exit(kSetupFailed);
        // An entry without '=' uses the whole string as both name and value: "DEBUG" sets
        // DEBUG=DEBUG.
        for (const std::string& entry : options.environment) {
            const size_t eq = entry.find('=');
            setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] must be a path to the program.
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent closes its write end so that a read sees end-of-file once the child and its
    // descendants close theirs.
    close(fds[1]);
    pipe_ = fds[0];
    // fork failed: there is no child to read from.
    if (pid_ < 0) {
        close(pipe_);
        pipe_ = -1;
    }
}

// Kills and reaps a child still running, so none outlives the object unreaped.
Process::~Process() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (pipe_ >= 0) close(pipe_);
}

// Each poll waits 50 ms when blocking, or not at all otherwise, and returns once no data arrives.
// A read of zero or less means end-of-file, and pipe_ becomes -1.
void Process::drain(bool block) {
    if (pipe_ < 0) return;
    char buffer[4096];
    for (;;) {
        pollfd p{pipe_, POLLIN, 0};
        if (poll(&p, 1, block ? 50 : 0) <= 0) return;
        const ssize_t n = read(pipe_, buffer, sizeof buffer);
        if (n <= 0) {
            close(pipe_);
            pipe_ = -1;
            return;
        }
        output_.append(buffer, size_t(n));
    }
}

// WNOHANG keeps this from blocking. A child ended by a signal gets status -1. Once reaped, status_
// no longer changes.
bool Process::running() {
    if (pid_ <= 0 || status_ != -2) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

// SigCgt is a hex mask in which signal n is bit n-1; SIGTERM, 15, is 0x4000. Every listed signal
// must be caught.
bool Process::catches(const std::vector<int>& signals) const {
    if (pid_ <= 0) return false;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        std::istringstream hex(line.substr(7));
        unsigned long long caught = 0;
        hex >> std::hex >> caught;
        for (int number : signals)
            if ((caught >> (number - 1) & 1) == 0) return false;
        return true;
    }
    return false;
}

// Goes through running(), so a reaped pid, which may now belong to another process, is never
// signalled.
void Process::signal(int number) {
    if (running()) kill(pid_, number);
}

int Process::wait(double timeoutSeconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (running()) {
        drain(true);
        if (std::chrono::steady_clock::now() > end) return -1;
    }
    // What is still in the pipe after the exit (a child's child may keep it open: not forever).
    while (pipe_ >= 0 && std::chrono::steady_clock::now() <= end)
        drain(true);
    // -1 when the child never started or is still running at the deadline.
    return status_ == -2 ? -1 : status_;
}

bool canObeyPermissions() {
    // A non-root child needs no capability drop to be bound by permissions.
    if (geteuid() != 0) return true;
    // Dropping from the bounding set takes CAP_SETPCAP in the effective set.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) != 0) continue;
        std::istringstream hex(line.substr(7));
        unsigned long long effective = 0;
        hex >> std::hex >> effective;
        // Bit CAP_SETPCAP (8) of the effective mask.
        return (effective >> CAP_SETPCAP & 1) != 0;
    }
    return false;
}

// If wait timed out, the Process destructor kills and reaps the child before run returns.
int run(const std::vector<std::string>& argv, const Options& options, double timeoutSeconds,
        std::string* output) {
    Process process(argv, options);
    const int status = process.wait(timeoutSeconds);
    if (output != nullptr) *output = process.output();
    return status;
}

} // namespace subprocess
