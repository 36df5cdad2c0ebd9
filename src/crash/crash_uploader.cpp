/*
 * Sorts through the report folder once per run, deleting leftovers and surplus reports and handing
 * the rest to the send callback, oldest first. Each answer comes back through on_answer, which
 * deletes the file or leaves it for another start. The callbacks share a pointer cell with the
 * uploader, which its destructor clears.
 */
#include "crash/crash_uploader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "crash/desktop_crash_reporter.h"
#include "crash/report_file.h"

namespace lumenta {
namespace {

// At most report_file::kMaxFileBytes + 1 bytes, so that a huge file is refused unread.
bool read_bounded(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.resize(report_file::kMaxFileBytes + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // A file shorter than the buffer sets the end and fail flags, so the byte count trims the text
    // and only bad() tells of a real read error.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

// True for an answer that a later start may get otherwise.
bool worth_retrying(const HttpResponse& response) {
    // Asked only after ok() was false. A status below 400, such as a redirect, says nothing
    // against the report, so it is kept; 404 or 422 is final.
    if (!response.answered()) return true;
    const int status = response.status;
    return status >= 500 || status == 401 || status == 408 || status == 429 || status < 400;
}

}  // namespace

CrashUploader::CrashUploader(Deps deps)
    : deps_(std::move(deps)), alive_(std::make_shared<CrashUploader*>(this)) {}

CrashUploader::~CrashUploader() {
    *alive_ = nullptr;
}

void CrashUploader::remove(const std::filesystem::path& file, const char* why) {
    // A failed removal is not reported; the file is simply met again at the next start. A null
    // `why` removes without a log line.
    std::error_code error;
    std::filesystem::remove(file, error);
    if (why != nullptr)
        deps_.log << "crash reports: removed " << file.filename().string() << ": " << why << '\n';
}

void CrashUploader::send_pending(bool child_directed) {
    if (done_once_) return;
    done_once_ = true;
    const std::filesystem::path folder = DesktopCrashReporter::folder_of(deps_.documents);
    std::error_code error;
    std::vector<std::filesystem::path> reports;
    // A folder that cannot be opened, such as a missing one, sets `error` and the loop is skipped.
    // An error midway ends the listing, and the reports found so far are still handled.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (report_file::is_temp_name(name)) {
            remove(it->path(), "written only in part");
        } else if (report_file::is_report_name(name)) {
            reports.push_back(it->path());
        }
    }
    // Oldest first, by the time and then the process id in the names.
    std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) {
        return report_file::order_of(a.filename().string()) <
               report_file::order_of(b.filename().string());
    });
    if (child_directed) {
        for (const auto& file : reports) remove(file, nullptr);
        return;
    }
    if (reports.size() > kMaxPerStart) {
        // With 13 reports, extra is 3: the three oldest go and ten are left.
        const auto extra = static_cast<std::ptrdiff_t>(reports.size() - kMaxPerStart);
        for (auto it = reports.begin(); it != reports.begin() + extra; ++it) {
            remove(*it, "more reports than one start sends");
        }
        reports.erase(reports.begin(), reports.begin() + extra);
    }
    for (const auto& file : reports) {
        std::string text;
        // An unreadable file is left in place, as the trouble may pass.
        if (!read_bounded(file, text)) continue;
        const auto report = report_file::parse(text);
        if (!report) {
            remove(file, "not a crash report");
            continue;
        }
        // Counted before the call, so that an answer arriving during it cannot take the unsigned
        // count below zero.
        ++in_flight_;
        deps_.send(crash_report_call::to_json(*report),
                   [alive = alive_, file](const HttpResponse& response) {
                       if (*alive != nullptr) (*alive)->on_answer(file, response);
                   });
    }
}

void CrashUploader::on_answer(const std::filesystem::path& file, const HttpResponse& response) {
    --in_flight_;
    if (response.ok()) {
        remove(file, nullptr);
    } else if (!worth_retrying(response)) {
        remove(file, "the backend refused it");
    } else {
        deps_.log << "crash reports: " << file.filename().string()
                  << " not sent, kept for the next start\n";
    }
}

}  // namespace lumenta
