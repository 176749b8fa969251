// A flag set from the signal handler; the run loop and the backends poll it.
#include "QuitSignal.h"

#include <unistd.h>

#include <csignal>
#include <iterator>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGXCPU};
constexpr std::size_t kCount = std::size(kQuitSignals);

volatile std::sig_atomic_t raised = 0;
int depth = 0; // scopes open; only the outermost installs and restores

extern "C" void onQuitSignal(int number, siginfo_t* info, void* /*context*/) {
    // The kernel sends the file-size limit's SIGXFSZ as from the process itself.
    if (number == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
        info->si_pid == ::getpid())
        return;
    raised = number;
}

} // namespace

struct QuitSignalScope::Saved {
    struct sigaction previous[kCount];
    bool installed[kCount];
};

QuitSignalScope::QuitSignalScope() : saved_(nullptr) {
    if (depth++ > 0) return;
    saved_ = new Saved{};
    raised = 0;
    struct sigaction action = {};
    action.sa_sigaction = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a sleep in progress returns early, so the flag is seen at once.
    action.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < kCount; ++i) {
        struct sigaction& previous = saved_->previous[i];
        if (sigaction(kQuitSignals[i], nullptr, &previous) != 0 ||
            ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN))
            continue;
        saved_->installed[i] = sigaction(kQuitSignals[i], &action, nullptr) == 0;
    }
}

QuitSignalScope::~QuitSignalScope() {
    if (--depth > 0) return;
    for (std::size_t i = 0; i < kCount; ++i)
        if (saved_->installed[i]) sigaction(kQuitSignals[i], &saved_->previous[i], nullptr);
    delete saved_;
    raised = 0;
}

bool quitSignalRaised() {
    return raised != 0;
}

int quitSignalNumber() {
    return raised;
}

} // namespace platform
