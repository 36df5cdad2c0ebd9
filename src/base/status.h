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

    bool ok() const { return code_ == Code::kOk; }
    Code code() const { return code_; }
    const std::string& message() const { return message_; }

  private:
    Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
    Code code_ = Code::kOk;
    std::string message_;
};

}  // namespace lumenta
