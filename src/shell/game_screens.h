#pragma once

#include <filesystem>

#include "engine/app/screen_context.h"

namespace lumenta {

class BoardView;
class FileSystem;
class Generator;
class Globals;
class SceneManager;
class Vocabulary;

// What the game's screens are made with; all of it outlives the scenes.
struct GameScreenDeps {
    Globals& utils;
    BoardView& board;
    Generator& generator;
    Vocabulary& vocabulary;
    FileSystem& files;
    std::filesystem::path documents;
};

// Registers the screens every build of the game has, whatever its backend: the splash, the
// menu, the overlays, the leaderboard and the game.
void register_game_screens(SceneManager& scenes, const ScreenContext& screen,
                           const GameScreenDeps& deps);

}  // namespace lumenta
