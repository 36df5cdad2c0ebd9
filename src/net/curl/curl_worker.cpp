/*
 * Drives curl transfers on a background thread and holds their outcomes until another thread
 * fetches them. submit() and abort() only queue work under mutex_ and wake the thread. run() then
 * swaps both queues out, starts and stops transfers, lets libcurl make progress, collects what is
 * done and sleeps in multi_poll. Outcomes pass through publish() into finished_, which
 * take_finished() empties. A transfer added to the multi handle is removed from it before it is
 * destroyed, whichever way it ends.
 */
#include "net/curl/curl_worker.h"

#include <algorithm>
#include <chrono>

namespace lumenta {
namespace {

// How long the idle thread sleeps before looking again; a wake-up or libcurl's own timers cut
// it short, so it bounds nothing but the rare loop of an idle client.
constexpr int kIdleWaitMs = 10000;

// Pause after a failure of the multi interface itself, so a broken handle cannot spin a core.
constexpr auto kErrorPause = std::chrono::milliseconds(50);

}  // namespace

CurlWorker::CurlWorker(const CurlLibrary& lib, std::function<void()> on_finished)
    : lib_(&lib),
      on_finished_(std::move(on_finished)),
      multi_(lib.multi_init(), CurlMultiDeleter{&lib}) {
    // Without a multi handle no thread starts, and submit() then fails each transfer at once.
    if (multi_) thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The thread exists only if multi_ does, so this test also keeps multi_wakeup() from getting a
    // null handle. stop_ is already set, so the woken loop sees it on its next round.
    if (thread_.joinable()) {
        lib_->multi_wakeup(multi_.get());
        thread_.join();
    }
}

void CurlWorker::submit(std::unique_ptr<CurlTransfer> transfer) {
    // With no worker thread to do it, the failure is published on the caller's own thread, so
    // on_finished_ runs inside submit() here.
    if (!multi_) {
        Finished failed;
        failed.emplace_back(transfer->id(), HttpResponse::failure(HttpError::kNetwork,
                                                                  "HTTP transfers unavailable"));
        publish(std::move(failed));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    // A wake-up sent while the worker is not yet polling makes its next multi_poll() return at
    // once, so a transfer queued just after the swap in run() does not wait out kIdleWaitMs.
    lib_->multi_wakeup(multi_.get());
}

void CurlWorker::abort(RequestId id) {
    if (!multi_) return;
    {
        std::lock_guard lock(mutex_);
        aborts_.push_back(id);
    }
    lib_->multi_wakeup(multi_.get());
}

CurlWorker::Finished CurlWorker::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void CurlWorker::run() {
    for (;;) {
        std::vector<std::unique_ptr<CurlTransfer>> incoming;
        std::vector<RequestId> aborts;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // Both queues are taken under one lock. An abort() that follows its submit() is
            // therefore seen in the same round or a later one, never before the transfer it names.
            incoming.swap(incoming_);
            aborts.swap(aborts_);
        }
        start_and_stop_transfers(std::move(incoming), aborts);

        int running = 0;
        const CURLMcode performed = lib_->multi_perform(multi_.get(), &running);
        // Outcomes are published before the poll below; otherwise a transfer that has just
        // finished could sit unreported for as long as the thread sleeps.
        collect_done();
        const CURLMcode polled =
            performed == CURLM_OK ? lib_->multi_poll(multi_.get(), nullptr, 0, kIdleWaitMs, nullptr)
                                  : performed;
        if (polled != CURLM_OK) {
            fail_all_active(lib_->multi_strerror(polled));
            std::this_thread::sleep_for(kErrorPause);
        }
    }
    // The easy handles must leave the multi handle before clear() destroys them. Transfers still
    // in incoming_ were never added and need no removal.
    for (const auto& transfer : active_)
        lib_->multi_remove_handle(multi_.get(), transfer->handle());
    active_.clear();
}

void CurlWorker::start_and_stop_transfers(std::vector<std::unique_ptr<CurlTransfer>> incoming,
                                          const std::vector<RequestId>& aborts) {
    Finished failed;
    for (auto& transfer : incoming) {
        if (lib_->multi_add_handle(multi_.get(), transfer->handle()) == CURLM_OK) {
            active_.push_back(std::move(transfer));
        } else {
            failed.emplace_back(
                transfer->id(),
                HttpResponse::failure(HttpError::kNetwork, "could not start the transfer"));
        }
    }
    // Aborts come after the additions, so a transfer submitted and aborted within one round is
    // already in active_ and is found. An id that has finished or was never submitted matches
    // nothing.
    for (RequestId id : aborts) {
        const auto it = std::find_if(active_.begin(), active_.end(),
                                     [id](const auto& transfer) { return transfer->id() == id; });
        if (it == active_.end()) continue;
        lib_->multi_remove_handle(multi_.get(), (*it)->handle());
        active_.erase(it);
    }
    if (!failed.empty()) publish(std::move(failed));
}

void CurlWorker::collect_done() {
    Finished done;
    int left = 0;
    while (CURLMsg* message = lib_->multi_info_read(multi_.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to the handle and dies with its removal; copy it first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& transfer) {
            return transfer->handle() == easy;
        });
        if (it == active_.end()) continue;
        lib_->multi_remove_handle(multi_.get(), easy);
        // finish() reads the easy handle and the buffers the transfer owns, so it has to run
        // before erase() destroys them.
        done.emplace_back((*it)->id(), (*it)->finish(result));
        active_.erase(it);
    }
    if (!done.empty()) publish(std::move(done));
}

// Gives each active transfer a kNetwork outcome when the multi interface reports an error. run()
// carries on afterwards, so later submissions are still tried.
void CurlWorker::fail_all_active(const char* message) {
    Finished failed;
    for (const auto& transfer : active_) {
        lib_->multi_remove_handle(multi_.get(), transfer->handle());
        failed.emplace_back(transfer->id(), HttpResponse::failure(HttpError::kNetwork, message));
    }
    active_.clear();
    if (!failed.empty()) publish(std::move(failed));
}

void CurlWorker::publish(Finished finished) {
    {
        std::lock_guard lock(mutex_);
        for (auto& entry : finished) finished_.push_back(std::move(entry));
    }
    // The lock is released by now, so on_finished_ may call take_finished() without deadlocking on
    // mutex_.
    try {
        if (on_finished_) on_finished_();
    } catch (...) {
        // An exception must not end the worker thread (and with it the process); the outcome
        // is queued anyway and goes out with the next deliver().
    }
}

}  // namespace lumenta
