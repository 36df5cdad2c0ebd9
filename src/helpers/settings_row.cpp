/*
 * Turns the JSON settings list into a tree of rows and back, and searches that tree by name.
 * Reading alternates between parse_rows, which handles a list, and parse_row, which handles one
 * entry and calls parse_rows again for a category's sub-list. Depth and a readable path travel
 * down with the calls, and the first error travels back up and ends the read. The key constants
 * are shared by reading and writing, so both directions use the same names.
 */
#include "helpers/settings_row.h"

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kName = "name";
constexpr const char* kNameDescription = "nameDescription";
constexpr const char* kType = "type";
constexpr const char* kShowWarning = "showWarning";
constexpr const char* kHideFor = "hideFor";
constexpr const char* kShowFor = "showFor";
constexpr const char* kData = "data";
constexpr const char* kDataStore = "dataStore";
constexpr const char* kDataStoreItems = "dataStoreItems";
constexpr const char* kSubType = "subType";
constexpr const char* kWhere = "where";
constexpr const char* kShopIconName = "shopIconName";

Status bad(const std::string& where, const std::string& what) {
    return Status::corruption("settings row " + where + ": " + what);
}

// Reads an optional text field; a present field of another type is an error.
bool optional_text(const Json& row, const char* key, std::optional<std::string>& out) {
    // A JSON null counts as present and not a string, so it is refused; only a missing key leaves
    // the field unset.
    const auto it = row.find(key);
    if (it == row.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Declared ahead because parse_row and parse_rows call each other.
Status parse_rows(const Json& list, std::vector<SettingsRow>& out, int depth,
                  const std::string& path);

// Fills `out` field by field, so after an error it may be half filled; parse_rows passes a local
// row and drops it on failure.
Status parse_row(const Json& row, SettingsRow& out, int depth, const std::string& where) {
    if (!row.is_object()) return bad(where, "not an object");
    const auto name = row.find(kName);
    const auto label = row.find(kNameDescription);
    const auto type = row.find(kType);
    if (name == row.end() || !name->is_string()) return bad(where, "no name");
    out.name = name->get<std::string>();
    // Once the name is known, errors carry position and name, such as "2 (sound)".
    const std::string here = where + " (" + out.name + ")";
    if (label == row.end() || !label->is_string()) return bad(here, "no nameDescription");
    out.nameDescription = label->get<std::string>();
    if (type == row.end() || !type->is_string()) return bad(here, "no type");
    const auto type_text = type->get<std::string>();
    if (type_text == SettingsRow::kSwitchType) {
        out.type = SettingsRow::Type::kSwitch;
    } else if (type_text == SettingsRow::kCategoryType) {
        out.type = SettingsRow::Type::kCategory;
    } else if (type_text == SettingsRow::kReDirectType) {
        out.type = SettingsRow::Type::kReDirect;
    } else {
        return bad(here, "unknown type " + type_text);
    }
    // The fields are paired as pointers, so one check covers them and each text lands directly in
    // its member of `out`.
    for (const auto& [key, field] :
         {std::pair{kShowWarning, &out.showWarning}, std::pair{kHideFor, &out.hideFor},
          std::pair{kDataStore, &out.dataStore}, std::pair{kDataStoreItems, &out.dataStoreItems},
          std::pair{kSubType, &out.subType}, std::pair{kWhere, &out.where},
          std::pair{kShopIconName, &out.shopIconName}}) {
        if (!optional_text(row, key, *field)) return bad(here, std::string(key) + " not a text");
    }
    // An empty list is accepted and ends up the same as a missing one: no condition.
    if (const auto show_for = row.find(kShowFor); show_for != row.end()) {
        if (!show_for->is_array()) return bad(here, "showFor not a list");
        for (const auto& key : *show_for) {
            if (!key.is_string()) return bad(here, "showFor holds a non-text");
            out.showFor.push_back(key.get<std::string>());
        }
    }
    const auto data = row.find(kData);
    // Only categories read `data`; on other types the key is ignored, whatever it holds.
    if (out.type == SettingsRow::Type::kCategory) {
        if (data == row.end()) return bad(here, "a category without data");
        // Checked before descending. The top list has depth 1, so a category at depth 7 may open a
        // list at depth 8, while one at depth 8 is refused even if its list is empty.
        if (depth + 1 > SettingsRow::kMaxDepth) return bad(here, "sub-lists nested too deep");
        // The dot joins the levels: the third row under "2 (look)" is reported as "2 (look).3".
        return parse_rows(*data, out.data, depth + 1, here + ".");
    }
    return Status::success();
}

Status parse_rows(const Json& list, std::vector<SettingsRow>& out, int depth,
                  const std::string& path) {
    if (!list.is_array()) return bad(path, "the list is not a list");
    // Rows gather in a local vector and move to `out` only after the last one parsed, which keeps
    // the caller's list intact on an error.
    std::vector<SettingsRow> rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SettingsRow row;
        // Positions in messages count from 1.
        Status s = parse_row(list[i], row, depth, path + std::to_string(i + 1));
        if (!s.ok()) return s;
        rows.push_back(std::move(row));
    }
    out = std::move(rows);
    return Status::success();
}

}  // namespace

Status SettingsRow::parse_list(const nlohmann::ordered_json& list, std::vector<SettingsRow>& out) {
    return parse_rows(list, out, 1, "");
}

const SettingsRow* SettingsRow::find(const std::vector<SettingsRow>& rows, std::string_view name) {
    for (const SettingsRow& row : rows) {
        if (row.name == name) return &row;
        // A row's sub-list is searched before its next sibling, so a nested match in row 1 wins
        // over a top-level row 2 of the same name. The pointer refers into the caller's vectors
        // and is valid only while they are not changed.
        if (const SettingsRow* inner = find(row.data, name)) return inner;
    }
    return nullptr;
}

std::string_view SettingsRow::to_string(Type type) {
    switch (type) {
        case Type::kSwitch:
            return kSwitchType;
        case Type::kCategory:
            return kCategoryType;
        case Type::kReDirect:
            return kReDirectType;
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // return.
    return kSwitchType;
}

nlohmann::json SettingsRow::to_json() const {
    nlohmann::json j = {
        {kName, name}, {kNameDescription, nameDescription}, {kType, std::string(to_string(type))}};
    for (const auto& [key, field] :
         {std::pair{kShowWarning, &showWarning}, std::pair{kHideFor, &hideFor},
          std::pair{kDataStore, &dataStore}, std::pair{kDataStoreItems, &dataStoreItems},
          std::pair{kSubType, &subType}, std::pair{kWhere, &where},
          std::pair{kShopIconName, &shopIconName}}) {
        // Unset fields are left out rather than written as null, which parse_row would refuse.
        if (*field) j[key] = **field;
    }
    if (!showFor.empty()) j[kShowFor] = showFor;
    // Written even when the sub-list is empty, since reading a category back requires `data`.
    if (type == Type::kCategory) {
        nlohmann::json rows = nlohmann::json::array();
        for (const SettingsRow& row : data) rows.push_back(row.to_json());
        j[kData] = std::move(rows);
    }
    return j;
}

}  // namespace lumenta
