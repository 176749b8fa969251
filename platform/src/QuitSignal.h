// SIGINT and SIGTERM end the run loop gracefully instead of killing the process, so that the
// application still gets its termination notification.
#pragma once

namespace platform {

// Installs the handlers for its lifetime and restores the previous ones afterwards.
class QuitSignalScope {
  public:
    QuitSignalScope();
    ~QuitSignalScope();
    QuitSignalScope(const QuitSignalScope&) = delete;
    QuitSignalScope& operator=(const QuitSignalScope&) = delete;

  private:
    struct Saved;
    Saved* saved_;
};

// True once SIGINT or SIGTERM arrived inside the current scope.
bool quitSignalRaised();
// The signal that arrived last inside the current scope (SIGINT or SIGTERM), or 0.
int quitSignalNumber();

} // namespace platform
