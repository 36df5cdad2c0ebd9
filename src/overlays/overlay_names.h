#pragma once

#include "helpers/sheet_names.h"

namespace lumenta {

// The overlays of this folder by the names parents show them with.
namespace overlay_names {
inline constexpr const char* kLevelEnd = "levelEnd";
inline constexpr const char* kDefaultV2 = "defaultv2";
inline constexpr const char* kPrivacy = "privacy";
inline constexpr const char* kContactUs = "contactUs";
}  // namespace overlay_names

// Ids of the controls that scripts and parents refer to.
namespace overlay_ids {
inline constexpr const char* kCancelMessage = "cancelMessage";
inline constexpr const char* kSendMessage = "sendMessage";
inline constexpr const char* kEmailField = "emailField";
inline constexpr const char* kMessageField = "messageField";
inline constexpr const char* kHideKeyboard = "hideKeyboard";
inline constexpr const char* kMessageBox = "messageBox";
inline constexpr const char* kContactStatus = "contactStatus";
inline constexpr const char* kEmailError = "emailError";
}  // namespace overlay_ids

// Text keys and the literal labels the overlays draw.
namespace overlay_texts {
inline constexpr const char* kYesKey = "yes";
inline constexpr const char* kContactUsKey = "contactUs";
inline constexpr const char* kMakeBetterKey = "makeBetter";
inline constexpr const char* kEmailKey = "email";
inline constexpr const char* kTypeHereKey = "typehere";
// The keys of the button labels, so that every interface language has them.
inline constexpr const char* kNoKey = "no";
inline constexpr const char* kOkKey = "ok";
// The contact form's answers.
inline constexpr const char* kMessageSentKey = "messageSent";
inline constexpr const char* kMessageFailedKey = "messageFailed";
inline constexpr const char* kEmptyMessageKey = "emptyMessage";
inline constexpr const char* kInvalidEmailKey = "invalidEmail";
}  // namespace overlay_texts

// Tile-sheet frames the overlays draw.
namespace overlay_icons {
inline constexpr const char* kTileSheet = sheet_names::kTileSheet;
inline constexpr const char* kSecurity = "security";
inline constexpr const char* kLifebuoy = "lifebuoy";
inline constexpr const char* kType = "type";
inline constexpr const char* kHome = "home";
inline constexpr const char* kInfo = "info";
inline constexpr const char* kPlay = "play";
}  // namespace overlay_icons

}  // namespace lumenta
