// The stand-in for builds that do not have the PostgreSQL store.
#include "server/store/postgres_factory.h"

namespace lumenta::server {

Status open_postgres_store(std::string_view /*url*/, std::unique_ptr<Store>& out) {
    out.reset();
    return Status::invalid_argument("this build has no PostgreSQL store");
}

}  // namespace lumenta::server
