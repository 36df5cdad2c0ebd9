/*
 * Writes a crash report with fixed arrays and plain system calls. A temporary and a final name are
 * built from the time and the process id, the header and breadcrumbs go through an FdWriter, the
 * backtrace goes straight to the descriptor, and a rename ends the work. The lines must keep the
 * form that the parser in report_file reads.
 */
#include "crash/report_writer.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "crash/fd_writer.h"
#include "crash/report_file.h"

namespace lumenta {
namespace {

// "crash-SECONDS-PID" followed by `suffix` into `out`.
void report_name(char* out, std::size_t size, std::uint64_t seconds, std::uint64_t pid,
                 std::string_view suffix) {
    std::size_t n = 0;
    const auto add = [&](std::string_view text) {
        for (char c : text) {
            // Keeps one byte for the closing NUL; what does not fit is dropped.
            if (n + 1 < size) out[n++] = c;
        }
    };
    char digits[24];
    add(report_file::kNamePrefix);
    format_decimal(seconds, digits);
    add(digits);
    add("-");
    format_decimal(pid, digits);
    add(digits);
    add(suffix);
    out[n] = '\0';
}

// One line's worth of `text`: control characters become spaces.
void put_flat(FdWriter& out, std::string_view text) {
    // A line feed inside a reason would otherwise start a new line that the parser could take for
    // a key or a section. Bytes from 0x80 up pass unchanged, so UTF-8 stays intact.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out.put(u < 0x20U || u == 0x7FU ? ' ' : c);
    }
}

}  // namespace

void set_context_text(std::array<char, CrashContext::kTextBytes + 1>& out, std::string_view text) {
    std::size_t n = 0;
    for (; n < text.size() && n < CrashContext::kTextBytes; ++n) out[n] = text[n];
    out[n] = '\0';
}

bool write_crash_report(const CrashContext& context, std::string_view reason,
                        std::string_view detail, void* const* frames, int frame_count) noexcept {
    if (context.folder_fd < 0) return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto seconds = static_cast<std::uint64_t>(now.tv_sec);
    const auto pid = static_cast<std::uint64_t>(getpid());
    // The longest name has 6 + 20 + 1 + 20 + 4 = 51 characters and a NUL, so 64 bytes hold it.
    char temp_name[64];
    char final_name[64];
    report_name(temp_name, sizeof temp_name, seconds, pid, report_file::kTempSuffix);
    report_name(final_name, sizeof final_name, seconds, pid, report_file::kNameSuffix);

    int fd = -1;
    do {
        fd = openat(context.folder_fd, temp_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    {
        FdWriter out(fd);
        out.put(report_file::kFirstLine).put('\n');
        out.put("version: ");
        put_flat(out, context.version.data());
        out.put("\nplatform: ");
        put_flat(out, context.platform.data());
        out.put("\nuser: ");
        put_flat(out, context.user.data());
        out.put("\ntime: ").put_number(seconds);
        out.put("\nreason: ");
        put_flat(out, reason);
        put_flat(out, detail);
        out.put("\nbreadcrumbs:\n");
        if (context.breadcrumbs != nullptr) {
            const std::size_t n = context.breadcrumbs->size();
            for (std::size_t i = 0; i < n; ++i) {
                out.put("  ");
                put_flat(out, context.breadcrumbs->at(i));
                out.put('\n');
            }
        }
        out.put("backtrace:\n");
        // backtrace_symbols_fd writes to the descriptor directly, so the buffered lines must go
        // out first or they would follow the frames.
        out.flush();
    }
    if (frame_count > 0) backtrace_symbols_fd(frames, frame_count, fd);
    fsync(fd);
    close(fd);
    return renameat(context.folder_fd, temp_name, context.folder_fd, final_name) == 0;
}

}  // namespace lumenta
