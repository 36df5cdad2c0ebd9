#include "shell/startup.h"

#include "engine/scene/overlay_launcher.h"
#include "helpers/texts/text_keys.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"
#include "services/saving_watch.h"

namespace lumenta {

Startup::Startup(Globals& utils, Engine& engine) : utils_(&utils), engine_(&engine) {
    engine.add_pump([this] { tell_about_saving(); });
}

void Startup::tell_about_saving() {
    SceneManager& scenes = engine_->scenes();
    // The splash gives way to the menu by itself, and an overlay up now is the player's
    // business: the box waits for a quiet moment rather than take either away.
    if (scenes.current() == nullptr || scenes.current_name() == scene_names::kSplash ||
        scenes.transitioning() || scenes.overlay() != nullptr) {
        return;
    }
    const auto tell = utils_->saving_watch().take();
    if (!tell) return;
    MessageBoxParams p;
    p.header = utils_->returnLocalString(text_keys::kInfo);
    p.subHeader = utils_->returnLocalString(tell == SavingWatch::Tell::kSavingFails
                                                ? text_keys::kSavingFails
                                                : text_keys::kSavingWorksAgain);
    p.cancelText = "Ok";
    p.showActionButton = false;
    p.boxHeight = 200;
    OverlayLauncher(scenes, engine_->scheduler()).show(overlay_names::kLevelEnd, p);
}

void Startup::launch() {
    Engine& engine = *engine_;
    engine.stage().background = Color::grey(0.9F);
    menuChange_ = false;
    engine.set_system_event_handler([this](const SystemEvent& e) { onSystemEvent(e); });
    engine.errors().set_hook([this](const std::string& m) { unhandledErrorListener(m); });
    engine.scenes().goto_scene(scene_names::kSplash, SceneEffect::none(kSplashTransitionMs));
}

void Startup::changeMenu() {
    if (menuChange_) return;
    utils_->changeScene(scene_names::kMenu);
    menuChange_ = true;
}

void Startup::utilListerner(const AppEvent& event) {
    // Any outcome of the sign-in leads to the menu; other "util" events are not for us.
    if (std::holds_alternative<InitReadyEvent>(event)) changeMenu();
}

void Startup::onSystemEvent(const SystemEvent& event) {
    switch (event.type) {
        case SystemEventType::kApplicationStart:
            utils_->init([this](const AppEvent& e) { utilListerner(e); }, InitOptions{false});
            if (first_scene_) {
                // The menu moves are spent: the player starts where the command line said.
                menuChange_ = true;
                engine_->stage().background = utils_->stage_color();
                engine_->scenes().goto_scene(*first_scene_, SceneEffect::none(), first_params_);
                break;
            }
            if (!utils_->networkConnection()) changeMenu();
            // A desktop has no status bar or system bars to hide.
            engine_->scheduler().after(kMenuTimeoutMs, [this] { changeMenu(); });
            break;
        case SystemEventType::kApplicationSuspend:
            if (utils_->shouldCloseApp()) engine_->request_exit();
            break;
        case SystemEventType::kApplicationResume:
        case SystemEventType::kApplicationExit:
            break;
    }
}

void Startup::set_first_scene(std::string scene, SceneParams params) {
    first_scene_ = std::move(scene);
    first_params_ = std::move(params);
}

void Startup::unhandledErrorListener(const std::string& message) {
    utils_->logError(message);
}

}  // namespace lumenta
