#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumenta::server {

// The operator's commands, the words after "admin": --db DATABASE, then one of "players",
// "grant PLAYER_ID ITEM COUNT", "leaderboard NAME [--top N]", "support-requests [--since DATE]".
// Prints to `out`, complaints to `err`; answers the program's exit status (0, 1 on failure, 2
// on a wrong command line).
int run_admin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumenta::server
