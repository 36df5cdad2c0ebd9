/*
 * Hands the scene manager one factory per scene name, and the overlays their source of inventory.
 * Scenes are built only when a factory runs, which can be after this function has returned, so the
 * factories hold their own copies of what they capture.
 */
#include "shell/game_screens.h"

#include <memory>

#include "engine/scene/scene_manager.h"
#include "game/game_scene.h"
#include "helpers/globals.h"
#include "helpers/scene_names.h"
#include "leaderboard/event_leaderboard_scene.h"
#include "overlays/overlay_registry.h"
#include "shell/menu/menu_scene.h"
#include "shell/splash_scene.h"

namespace lumenta {

void register_game_screens(SceneManager& scenes, const ScreenContext& screen,
                           const GameScreenDeps& deps) {
    // The factories copy this pointer, so they reach the Globals object without keeping a
    // reference to the `deps` parameter.
    Globals* utils = &deps.utils;
    scenes.register_scene(scene_names::kSplash, [utils, screen] {
        return std::make_unique<SplashScene>(*utils, screen);
    });
    scenes.register_scene(scene_names::kMenu,
                          [utils, screen] { return std::make_unique<MenuScene>(*utils, screen); });
    // The themes overlay asks for the player's inventory and shows it once it is there.
    register_overlays(screen, *utils,
                      InventorySource{[utils] { utils->backEndGetUserIventory(); },
                                      [utils] { return utils->account_inventory(); }});
    scenes.register_scene(scene_names::kEventLeaderboard, [utils, screen] {
        return std::make_unique<EventLeaderboardScene>(*utils, screen);
    });
    // Copying `deps` copies its path, but its reference members still refer to the original
    // objects, which must outlive this factory.
    scenes.register_scene(scene_names::kGame, [deps, screen] {
        return std::make_unique<GameScene>(GameScene::Deps{deps.utils, screen, deps.board,
                                                           deps.generator, deps.vocabulary,
                                                           deps.files, deps.documents});
    });
}

}  // namespace lumenta
