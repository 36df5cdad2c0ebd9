#include "crash/fatal_handlers.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <ctime>
#include <exception>
#include <string_view>
#include <vector>

namespace lumenta {
namespace {

constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr std::size_t kAltStackBytes = std::size_t{64} * 1024;

// The one piece of process-wide state a handler can reach: what the installation prepared,
// whether a crash has claimed the report, and whether that report is written.
struct ProcessState {
    std::atomic<const CrashContext*> context{nullptr};
    std::atomic<bool> claimed{false};
    std::atomic<bool> written{false};
    std::terminate_handler previous_terminate = nullptr;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): signal handlers see no other
// state
ProcessState g_state;

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "unknown";
    }
}

void set_default_action(int sig) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
}

// True when this caller is to write the report; otherwise waits (up to two seconds) for the
// caller that is, so that the process does not die under it.
bool claim_report() {
    if (!g_state.claimed.exchange(true)) return true;
    for (int i = 0; i < 200 && !g_state.written.load(); ++i) {
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void report(std::string_view reason, std::string_view detail) {
    const CrashContext* context = g_state.context.load();
    if (context == nullptr || !claim_report()) return;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    write_crash_report(*context, reason, detail, frames, count);
    g_state.written.store(true);
}

void on_signal(int sig, siginfo_t* /*info*/, void* /*ucontext*/) {
    report("signal ", signal_name(sig));
    // Blocked until the handler returns, then delivered with the default action.
    set_default_action(sig);
    raise(sig);
}

// The text of the exception being handled now, into `out`.
void describe_current_exception(char* out, std::size_t size) {
    std::string_view text = "of a type not derived from std::exception";
    std::exception_ptr current = std::current_exception();
    if (!current) {
        text = "none (std::terminate called directly)";
    } else {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
        }
    }
    std::size_t n = 0;
    for (; n < text.size() && n + 1 < size; ++n) out[n] = text[n];
    out[n] = '\0';
}

[[noreturn]] void on_terminate() {
    char text[1000];
    describe_current_exception(text, sizeof text);
    report("uncaught exception: ", text);
    // The report is written: the abort that follows is no second crash.
    set_default_action(SIGABRT);
    if (g_state.previous_terminate != nullptr) g_state.previous_terminate();
    std::abort();
}

}  // namespace

struct FatalHandlers::Saved {
    std::vector<char> alt_stack;
    stack_t previous_stack{};
    std::array<struct sigaction, kSignals.size()> previous{};
};

std::unique_ptr<FatalHandlers> FatalHandlers::install(const CrashContext& context) {
    const CrashContext* none = nullptr;
    if (!g_state.context.compare_exchange_strong(none, &context)) return nullptr;
    g_state.claimed = false;
    g_state.written = false;
    // backtrace() loads its unwinder on first use, which allocates: do it now, not in a crash.
    void* warm[1];
    backtrace(warm, 1);

    std::unique_ptr<FatalHandlers> handlers(new FatalHandlers());
    handlers->saved_ = std::make_unique<Saved>();
    Saved& saved = *handlers->saved_;
    saved.alt_stack.resize(kAltStackBytes);
    stack_t stack{};
    stack.ss_sp = saved.alt_stack.data();
    stack.ss_size = saved.alt_stack.size();
    sigaltstack(&stack, &saved.previous_stack);

    struct sigaction action {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &saved.previous[i]);
    }
    g_state.previous_terminate = std::set_terminate(on_terminate);
    return handlers;
}

FatalHandlers::~FatalHandlers() {
    std::set_terminate(g_state.previous_terminate);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &saved_->previous[i], nullptr);
    }
    sigaltstack(&saved_->previous_stack, nullptr);
    g_state.context = nullptr;
}

}  // namespace lumenta
