# Third-party code of the browser build: the JSON library's headers only, taken from the
# distribution's package (the compiler's own system headers stay in charge of the rest, so the
# folder holds a link to the JSON headers alone).
set(LUMENTA_WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/third-party-include")
file(MAKE_DIRECTORY "${LUMENTA_WEB_INCLUDE_DIR}")
if(NOT EXISTS "${LUMENTA_WEB_INCLUDE_DIR}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${LUMENTA_WEB_INCLUDE_DIR}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE "${LUMENTA_WEB_INCLUDE_DIR}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
# The browser runs the game on one thread; nothing to link for it.
add_library(Threads::Threads INTERFACE IMPORTED)
