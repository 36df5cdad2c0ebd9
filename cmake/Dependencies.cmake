# Third-party libraries, all from the distribution's packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(CURL REQUIRED)
# The game's PNG codec (src/engine/sdl/png_codec.h).
find_package(PNG 1.6 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Threads REQUIRED)
# The PostgreSQL client library: the server's PostgreSQL store and the tests' database fixture.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
if(LUMENTA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(LUMENTA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
