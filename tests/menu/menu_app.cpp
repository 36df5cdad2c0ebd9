/*
 * Copies a test's options into the harness, starts it and waits 2600 ms, past the splash, for the
 * menu.
 */
#include "menu/menu_app.h"

namespace lumenta::testing {

AppSetup MenuApp::app_setup(const Setup& setup) {
    AppSetup s;
    s.saved = setup.saved;
    s.system_dark = setup.system_dark;
    s.reachable = setup.reachable;
    s.api_level = setup.api_level;
    return s;
}

MenuApp::MenuApp(Setup setup) : h_(app_setup(setup)) {
    h_.start();
    run("wait 2600");
}

}  // namespace lumenta::testing
