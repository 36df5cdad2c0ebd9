#pragma once

#include <memory>

#include "crash/report_writer.h"

namespace lumenta {

// The process's handlers of fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) and of
// uncaught exceptions (the terminate handler). Each writes one crash report with the context
// and then lets the process die as it would have without them: the signal is raised again
// with its default action, and an uncaught exception goes on to the terminate handler that was
// there before. The signal handlers run on an alternate stack of the installing thread, so a
// stack overflow of that thread is reported too. Only the first crash of a process writes a
// report; a crash on a second thread meanwhile waits a moment for it.
//
// A signal handler can reach nothing but process-wide state, so one installation per process
// holds the context's address there: a second `install` while one lives gives none.
class FatalHandlers final {
  public:
    // REQUIRES: `context` outlives the returned object and is not moved.
    static std::unique_ptr<FatalHandlers> install(const CrashContext& context);
    // Puts back the handlers that were there before.
    ~FatalHandlers();
    FatalHandlers(const FatalHandlers&) = delete;
    FatalHandlers& operator=(const FatalHandlers&) = delete;

  private:
    FatalHandlers() = default;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace lumenta
