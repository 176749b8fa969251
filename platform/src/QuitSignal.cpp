// A flag set from the signal handler; the run loop and the backends poll it.
#include "QuitSignal.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void onQuitSignal(int number) {
    raised = number;
}

} // namespace

struct QuitSignalScope::Saved {
    struct sigaction interrupt;
    struct sigaction terminate;
};

QuitSignalScope::QuitSignalScope() : saved_(new Saved) {
    raised = 0;
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a sleep in progress returns early, so the flag is seen at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &saved_->interrupt);
    sigaction(SIGTERM, &action, &saved_->terminate);
}

QuitSignalScope::~QuitSignalScope() {
    sigaction(SIGINT, &saved_->interrupt, nullptr);
    sigaction(SIGTERM, &saved_->terminate, nullptr);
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
