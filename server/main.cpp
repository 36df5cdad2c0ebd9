// lumenta-server: the game's backend as a program, and the operator's admin commands.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/admin.h"
#include "server/server.h"
#include "server/settings.h"
#include "server/store/store.h"

namespace {

using lumenta::Status;
namespace srv = lumenta::server;

constexpr const char* kUsage = R"(usage:
  lumenta-server --db DATABASE --listen HOST:PORT [--title ID] [--config FILE]
                 [--tls-cert FILE --tls-key FILE] [--allow-plain-http]
  lumenta-server admin --db DATABASE COMMAND
  lumenta-server --help

Serves the game's backend: accounts, inventory, scores and leaderboards, definitions and the
support desk, as JSON over HTTP(S).

  --db DATABASE       sqlite:PATH (one file, created when missing) or a postgresql:// URL
  --listen HOST:PORT  the address to listen on; port 0 picks a free port. The address is
                      printed on the first line of the output once the server listens.
  --title ID          the title id that logins must carry (overrides the configuration)
  --config FILE       a JSON configuration file (grants, limits, proxies, databases ...)
  --tls-cert FILE     serve HTTPS with this PEM certificate chain
  --tls-key FILE      and this PEM private key
  --allow-plain-http  serve plain HTTP on an address that is not loopback (only behind a
                      proxy that terminates TLS)

Admin commands:
  players                       lists the players (id, login kind, display name, created)
  grant PLAYER_ID ITEM COUNT    adds COUNT uses of ITEM to the player's inventory
  leaderboard NAME [--top N]    the first N entries (10 by default) of a leaderboard
  support-requests [--since DATE]
                                the support requests received since DATE (YYYY-MM-DD, UTC)
  crashes [--since DATE]        the game's crash reports received since DATE

SIGTERM or SIGINT stops the server after the requests in flight.
)";

// Returns exit code 2 for a bad command line; serve() returns 1 when the configuration, the store
// or the server fails.
int usage_error(const std::string& message) {
    std::cerr << "lumenta-server: " << message << "\n\n" << kUsage;
    return 2;
}

// Returns false when the file cannot be opened, leaving `out` as it was.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// "HOST:PORT", with an IPv6 host in brackets.
bool parse_listen(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, so "[::1]:8080" gives the host "[::1]", brackets kept,
    // and port 8080. A text that starts with its only colon has no host and is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    // Checking for one to five digits first keeps std::stoi from throwing and refuses signs and
    // spaces. "99999" passes here and is turned down by the range check below.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    port = std::stoi(digits);
    return port <= 65535;
}

int serve(const std::vector<std::string>& args) {
    std::string db, listen, title, config, cert, key;
    bool plain = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value, whatever it looks like, and advances `i`
        // so that the loop does not read it again as an option. `a` still refers to the option
        // itself, so the error below names the right one.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        bool good = true;
        if (a == "--db") {
            good = value(db);
        } else if (a == "--listen") {
            good = value(listen);
        } else if (a == "--title") {
            good = value(title);
        } else if (a == "--config") {
            good = value(config);
        } else if (a == "--tls-cert") {
            good = value(cert);
        } else if (a == "--tls-key") {
            good = value(key);
        } else if (a == "--allow-plain-http") {
            plain = true;
        } else {
            return usage_error("unknown argument " + a);
        }
        if (!good) return usage_error(a + " needs a value");
    }
    // An option given with an empty value counts as missing too.
    if (db.empty()) return usage_error("--db is required");
    if (listen.empty()) return usage_error("--listen is required");
    srv::ListenOptions options;
    if (!parse_listen(listen, options.host, options.port)) {
        return usage_error("--listen takes HOST:PORT");
    }
    options.tls_cert = cert;
    options.tls_key = key;
    options.allow_plain_http = plain;

    srv::ServerSettings settings;
    if (!config.empty()) {
        std::string text;
        if (!read_file(config, text)) {
            std::cerr << "lumenta-server: cannot read " << config << "\n";
            return 1;
        }
        if (Status s = srv::parse_settings(text, settings); !s.ok()) {
            std::cerr << "lumenta-server: " << config << ": " << s.message() << "\n";
            return 1;
        }
    }
    // Applied after the configuration file is parsed, so that the command line wins.
    if (!title.empty()) settings.title_id = title;

    // The signals are taken by this thread alone: every thread started from here on inherits
    // the mask, and the wait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // This must come before the store and the server are created. A thread started earlier would
    // leave the signals unblocked, and the default action of SIGTERM or SIGINT could then end the
    // process without reaching stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::unique_ptr<srv::Store> store;
    if (Status s = srv::open_store(db, store); !s.ok()) {
        std::cerr << "lumenta-server: " << s.message() << "\n";
        return 1;
    }
    std::unique_ptr<srv::Server> server;
    // Ownership of the store passes to the call, so `store` must not be used afterwards.
    if (Status s = srv::Server::start(options, std::move(store), settings, server); !s.ok()) {
        std::cerr << "lumenta-server: " << s.message() << "\n";
        return 1;
    }
    // Standard output carries just this line, while messages go to standard error. std::endl
    // flushes it, so a program reading through a pipe gets the address at once; with port 0 that
    // is how it learns the port.
    std::cout << server->address() << std::endl;
    std::cerr << "lumenta-server: serving " << (server->tls() ? "https" : "http") << " on "
              << server->address() << " with " << server->definitions_report().entries
              << " definitions\n";
    int received = 0;
    // Blocks the main thread until a signal comes. One sent during start-up stays pending because
    // of the mask, so the server finishes starting and then stops straight away.
    sigwait(&signals, &received);
    std::cerr << "lumenta-server: stopping\n";
    server->stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Drops the program's name, so args[0] is the first word the user typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error("nothing to do");
    // Help is looked for among all arguments before anything is parsed, so "admin --db x --help"
    // prints the usage and returns 0 without opening a database.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    // The word selects the admin commands only in first place; the rest of the arguments and the
    // exit code are left to run_admin.
    if (args[0] == "admin") {
        return srv::run_admin(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                              std::cerr);
    }
    return serve(args);
}
