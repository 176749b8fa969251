// Starts a program for end-to-end tests and collects what it printed and how it ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace subprocess {

struct Options {
    std::string workingDirectory;         // empty: the test's own
    std::vector<std::string> environment; // NAME=value entries added to (or replacing) ours
    std::vector<std::string> unset;       // names removed from the environment
    // The largest file the program may write, in bytes (RLIMIT_FSIZE), as `ulimit -f` sets it;
    // negative: no limit. SIGXFSZ keeps its default action unless listed in ignoredSignals.
    long long fileSizeLimit = -1;
    // Signals the program starts with ignored, as nohup or a shell's background job leaves them;
    // every other signal starts with its default action, whatever the test's own are.
    std::vector<int> ignoredSignals = {};
    // A file standard output goes to (opened for writing, such as /dev/full); empty: the pipe the
    // output is collected from.
    std::string standardOutput = {};
    // Run as root without CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, so that permission bits bind
    // the program as they bind any user. No effect for other users. See canObeyPermissions().
    bool obeyPermissions = false;
};

// Whether obeyPermissions can be honoured here: not root, or root allowed to drop capabilities.
bool canObeyPermissions();

// What the child exits with when it cannot set up the options above.
constexpr int kSetupFailed = 125;

class Process {
  public:
    Process(const std::vector<std::string>& argv, const Options& options);
    ~Process(); // kills the process if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    // Whether the program has handlers in place for all of `signals` (its SigCgt in /proc).
    bool catches(const std::vector<int>& signals) const;
    bool running();
    void signal(int number);
    // Waits up to timeoutSeconds; the exit status, or -1 for a timeout or a death by signal.
    int wait(double timeoutSeconds);
    // Everything written to standard output and standard error so far (after wait: all).
    const std::string& output() const { return output_; }
    // Everything written so far, reading what is waiting in the pipe first (while it runs).
    const std::string& outputSoFar() {
        drain(false);
        return output_;
    }

  private:
    void drain(bool block);
    pid_t pid_ = -1;
    int pipe_ = -1;
    int status_ = -2;
    std::string output_;
};

// Runs a program to its end (up to timeoutSeconds) and returns its exit status, -1 otherwise.
int run(const std::vector<std::string>& argv, const Options& options, double timeoutSeconds,
        std::string* output = nullptr);

} // namespace subprocess
