// The `lumenta` page: reads the page's configuration, builds the game and hands it to the
// page's animation frames. `main` returns at once; the runtime stays, and the game with it,
// for as long as the page is open.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/web/web_js.h"
#include "web/web_app.h"

int main() {
    char* text = lumenta_web_config();
    const lumenta::WebConfig config =
        lumenta::WebConfig::parse(text != nullptr ? std::string(text) : std::string("{}"));
    std::free(text);
    // Owned by the page from here on: nothing ends it before the page goes.
    auto app = std::make_unique<lumenta::WebApp>(config, std::cerr);
    if (!app->ok()) return 1;
    app->start();
    (void)app.release();
    return 0;
}
