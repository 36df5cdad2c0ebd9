#pragma once

#include <memory>
#include <string_view>

#include "server/store/store.h"

namespace lumenta::server {

// Opens the PostgreSQL store of a "postgresql://" URL. A build without that store answers
// invalid_argument saying so.
Status open_postgres_store(std::string_view url, std::unique_ptr<Store>& out);

}  // namespace lumenta::server
