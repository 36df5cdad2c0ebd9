#pragma once

#include <string>
#include <utility>

namespace lumenta {

// The outcome of an I/O or parsing step: ok, or a kind of failure with a message.
class [[nodiscard]] Status final {
  public:
    enum class Code { kOk, kNotFound, kIoError, kCorruption, kInvalidArgument };

    Status() = default;
    static Status success() { return {}; }
    static Status not_found(std::string m) { return {Code::kNotFound, std::move(m)}; }
    static Status io_error(std::string m) { return {Code::kIoError, std::move(m)}; }
    static Status corruption(std::string m) { return {Code::kCorruption, std::move(m)}; }
    static Status invalid_argument(std::string m) { return {Code::kInvalidArgument, std::move(m)}; }

    // Old spellings of the factories above, kept only until the callers outside src/base and
    // src/puzzle use the new ones; then this block goes.
    // NOLINTBEGIN(readability-identifier-naming)
    static Status Ok() { return success(); }
    static Status NotFound(std::string m) { return not_found(std::move(m)); }
    static Status IoError(std::string m) { return io_error(std::move(m)); }
    static Status Corruption(std::string m) { return corruption(std::move(m)); }
    static Status InvalidArgument(std::string m) { return invalid_argument(std::move(m)); }
    // NOLINTEND(readability-identifier-naming)

    bool ok() const { return code_ == Code::kOk; }
    Code code() const { return code_; }
    const std::string& message() const { return message_; }

  private:
    Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
    Code code_ = Code::kOk;
    std::string message_;
};

}  // namespace lumenta
