#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace lumenta {

// The settings whose values come with the installation rather than with the code: the game
// backend's title and address, the support desk's host and the like. They are read from one
// JSON object of texts in the resources ("config.json"), and a run may override any of them
// (`--set NAME=VALUE`). Names that the file does not define cannot be set, so a typo is caught.
class AppSettings final {
  public:
    static constexpr std::string_view kFileName = "config.json";

    // Parses the file's text: a JSON object whose values are texts (numbers and booleans are
    // taken as their JSON text). Anything else is a Corruption status.
    static Status parse(std::string_view json_text, AppSettings& out);

    // Overrides one setting; InvalidArgument for a name the file does not define.
    Status set(const std::string& name, std::string value);
    // Parses "NAME=VALUE" and overrides that setting.
    Status set_from_assignment(std::string_view assignment);

    // The value, or "" for an unknown name.
    std::string get(std::string_view name) const;
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace lumenta
