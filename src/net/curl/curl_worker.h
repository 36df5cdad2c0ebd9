#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "net/curl/curl_handles.h"
#include "net/curl/curl_transfer.h"
#include "net/http_types.h"

namespace lumenta {

// Drives transfers on one thread of its own with libcurl's multi interface. The thread sleeps
// in curl_multi_poll until a socket is ready, a transfer's timer runs out, or submit(),
// abort() or the destructor wakes it; it never spins while idle.
//
// submit(), abort() and take_finished() may be called from any one other thread.
// `on_finished` runs on the worker thread after outcomes were added for take_finished(); it
// must be thread-safe and quick (the game passes a function that wakes its event loop).
class CurlWorker final {
  public:
    using Finished = std::vector<std::pair<RequestId, HttpResponse>>;

    // REQUIRES: `lib` outlives the worker.
    CurlWorker(const CurlLibrary& lib, std::function<void()> on_finished);
    // Stops and joins the thread; transfers not yet finished are dropped without an outcome.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Hands a transfer to the thread.
    void submit(std::unique_ptr<CurlTransfer> transfer);
    // Ends a submitted transfer without an outcome; ids unknown to the worker are ignored.
    void abort(RequestId id);
    // The outcomes finished since the last call, in the order they finished.
    Finished take_finished();

  private:
    void run();
    void start_and_stop_transfers(std::vector<std::unique_ptr<CurlTransfer>> incoming,
                                  const std::vector<RequestId>& aborts);
    void collect_done();
    void fail_all_active(const char* message);
    void publish(Finished finished);

    const CurlLibrary* lib_;
    std::function<void()> on_finished_;
    CurlMultiPtr multi_;

    std::mutex mutex_;  // guards the members up to thread_
    bool stop_ = false;
    std::vector<std::unique_ptr<CurlTransfer>> incoming_;
    std::vector<RequestId> aborts_;
    Finished finished_;

    // Touched by the worker thread only.
    std::vector<std::unique_ptr<CurlTransfer>> active_;

    std::thread thread_;  // last, so it starts after everything above exists
};

}  // namespace lumenta
