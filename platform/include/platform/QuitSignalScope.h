// The signals that end a run gracefully instead of killing the process: SIGINT and SIGTERM
// (asked to stop), SIGHUP (the terminal went away), SIGPIPE (the reader of an output went away),
// SIGXCPU (the processor-time limit). SIGXFSZ ends it too when another process sends it; the
// file-size limit raises it in the writing process itself, and then only the write fails (with
// EFBIG), so that the writer can report the file it could not finish. A signal that was ignored
// when the program started (nohup, a shell's background job) stays ignored, as the GNU tools leave
// it. The run loop sees the signal between frames: the frame in progress, and the file it writes,
// are finished first, and the application still gets its termination notification.
#pragma once

namespace platform {

// Installs the handlers for its lifetime and restores the previous ones afterwards. Scopes nest:
// a program that opens one at the very start of main (before any file is opened) keeps a signal
// that arrives before the run loop starts, and the inner scopes change nothing.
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

} // namespace platform
