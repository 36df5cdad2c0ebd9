#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

// Helpers over decoded JSON tables, where a JSON array stands for a list whose keys are its
// positions 1 to n, and a JSON object for a table of text keys. Null stands for a missing
// argument.
namespace lumenta {

// True when any key or any value of `table` equals `item`: for an array its positions 1..n
// and its elements, for an object its keys (only a text item can match one) and its values.
// Numbers compare by value (1 equals 1.0). False when either argument is null, or when
// `table` is neither an array nor an object.
bool inTable(const nlohmann::json& table, const nlohmann::json& item);

// The number of keys of `table`: the length of an array, the number of entries of an object,
// 0 for anything else.
std::size_t tableLength(const nlohmann::json& table);

}  // namespace lumenta
