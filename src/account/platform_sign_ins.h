#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumenta {

// The platform game services the account signs in to on phones, each used only through the
// calls below. Their answers may come at any later time on the event thread (or at once).
// The desktop has none of them: the account is then given no PlatformSignIns at all.

// The Huawei account service.
class HuaweiAccountService {
  public:
    struct Answer {
        bool isError = false;
        // On success: the account's data as JSON text (with `getUnionId`, `getDisplayName`).
        std::string data;
        std::string message;
    };
    virtual ~HuaweiAccountService() = default;
    // Initialises with `listener`, then signs in with `param` and `scopes`; the listener
    // receives the sign-in's outcome.
    virtual void init_and_sign_in(std::function<void(const Answer&)> listener,
                                  const std::string& param,
                                  const std::vector<std::string>& scopes) = 0;
};

// The Amazon login service, driven step by step.
class AmazonLoginService {
  public:
    struct Answer {
        std::string phase;  // "init", "login" or "fetchUserProfile"
        bool isError = false;
        std::string message;
        // "fetchUserProfile": the profile.
        std::string userName;
        std::string email;
    };
    virtual ~AmazonLoginService() = default;
    // Every later answer goes to `listener`.
    virtual void init(std::function<void(const Answer&)> listener) = 0;
    virtual void login() = 0;
    virtual void fetchUserProfile() = 0;
};

// Game Center with its player-identity signature service.
class GameCenterService {
  public:
    struct Player {
        std::string playerID;
        std::string alias;
    };
    struct Signature {
        bool isError = false;
        std::string publicKeyUrl;
        std::string signature;
        std::string salt;
        std::string timestamp;
    };
    virtual ~GameCenterService() = default;
    // Initialises both services; `on_init` runs when Game Center answers "init".
    virtual void init(std::function<void()> on_init) = 0;
    virtual void loadLocalPlayer(std::function<void(const Player&)> done) = 0;
    virtual void requestIdentitySignature(std::function<void(const Signature&)> done) = 0;
};

// Google Play Games.
class PlayGamesService {
  public:
    struct Player {
        std::string name;
        std::string playerId;
    };
    struct Players {
        bool isError = false;
        std::vector<Player> players;
        std::string message;
    };
    virtual ~PlayGamesService() = default;
    virtual void init() = 0;
    virtual void isConnected(std::function<void(bool connected)> done) = 0;
    virtual void loadPlayers(std::function<void(const Players&)> done) = 0;
};

// The services a phone build has; null members are services it lacks.
struct PlatformSignIns {
    HuaweiAccountService* huawei = nullptr;
    AmazonLoginService* amazon = nullptr;
    GameCenterService* game_center = nullptr;
    PlayGamesService* play_games = nullptr;
};

}  // namespace lumenta
