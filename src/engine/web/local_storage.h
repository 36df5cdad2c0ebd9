#pragma once

#include <optional>
#include <string>

#include "base/stored_file_system.h"

namespace lumenta {

// One entry of the browser's local storage, replaced whole by each `set` (the browser writes
// an entry in one step, so a reader sees the old value or the new one).
class LocalStorageValue final : public ValueStore {
  public:
    explicit LocalStorageValue(std::string key) : key_(std::move(key)) {}
    std::optional<std::string> get() override;
    bool set(const std::string& value) override;

  private:
    std::string key_;
};

}  // namespace lumenta
