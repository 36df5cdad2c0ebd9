#!/usr/bin/env python3
"""Checks that the source tree keeps its layers.

1. Every #include "x/..." in src/ points at a layer the including file may use (no upward or
   sideways includes).
2. SDL headers are included only by the SDL backend, main and the composition root; curl
   headers only by the curl client.
3. With a build folder: the compiler's dependency files show which translation units see an
   SDL or curl header through any chain of includes; only the same files may.
4. The programs given with --no-platform-libraries load no SDL or curl library (ldd).
6. The game given with --lean-start loads none of the libraries it opens only when used (its
   own server's, the printer's, the network's) when it starts (ldd).
5. With --server: the backend server's files include nothing of the game but the base and
   protocol layers (and its own server/ files), directly or, with a build folder, through any
   chain of includes; nothing in src/ includes the server.

Prints what it found and exits 1 on any breach.
"""
import argparse
import pathlib
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# Files of the SDL-free hub core (helpers/): they may not include the rest of the hub.
HELPERS_CORE = {
    "app_settings", "background_sets", "color_sets", "game_settings", "inventory_item",
    "scene_names", "scores", "sheet_names", "settings_row", "user_levels",
}
# The board view and the parameters it is drawn with.
PUZZLE_VIEWS = {"board_view", "board_params"}


def layer_of(rel: pathlib.PurePosixPath) -> str:
    parts = rel.parts
    top = parts[0]
    if top == "engine":
        return "engine/sdl" if len(parts) > 2 and parts[1] == "sdl" else "engine"
    if top == "net":
        return "net/curl" if len(parts) > 2 and parts[1] == "curl" else "net"
    if top == "puzzle":
        return "puzzle_view" if rel.stem in PUZZLE_VIEWS else "puzzle"
    if top == "helpers":
        if len(parts) > 2 and parts[1] == "texts":
            return "helpers_core"
        return "helpers_core" if rel.stem in HELPERS_CORE else "helpers"
    return top


# What each layer may include, by layer of the included file.
ALLOWED = {
    "base": {"base"},
    "services": {"base", "services"},
    "protocol": {"base", "protocol"},
    "net": {"base", "net"},
    "net/curl": {"base", "net", "net/curl"},
    "account": {"base", "services", "net", "protocol", "account"},
    "crash": {"base", "services", "net", "protocol", "crash"},
    "engine": {"base", "engine"},
    "engine/sdl": {"base", "engine", "engine/sdl"},
    "puzzle": {"base", "puzzle"},
    "puzzle_view": {"base", "puzzle", "puzzle_view", "engine"},
    "helpers_core": {"base", "services", "engine", "helpers_core"},
    "helpers": {"base", "services", "net", "protocol", "account", "engine", "puzzle",
                "puzzle_view", "helpers_core", "helpers"},
    "overlays": {"base", "services", "protocol", "net", "account", "engine", "puzzle",
                 "helpers_core", "helpers", "overlays"},
    "game": {"base", "services", "net", "protocol", "account", "engine", "puzzle", "puzzle_view",
             "helpers_core", "helpers", "overlays", "game"},
    "leaderboard": {"base", "services", "protocol", "account", "engine", "helpers_core",
                    "helpers", "overlays", "leaderboard"},
    "editor": {"base", "services", "engine", "puzzle", "puzzle_view", "helpers_core", "helpers",
               "editor"},
    "shell": None,  # the composition root sees everything
    "web": None,  # so does the browser build's
}

SDL_FILES = re.compile(r"^(engine/sdl/.*|shell/app\.cpp|shell/main\.cpp)$")
CURL_FILES = re.compile(r"^net/curl/.*$")


def check_includes(src: pathlib.Path, problems: list) -> None:
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        text = path.read_text(encoding="utf-8", errors="replace")
        layer = layer_of(rel)
        allowed = ALLOWED.get(layer, set())
        for quote, name in INCLUDE.findall(text):
            if quote == "<":
                if name.startswith("SDL") and not SDL_FILES.match(str(rel)):
                    problems.append(f"{rel}: includes <{name}> outside the SDL backend")
                if name.startswith("curl/") and not CURL_FILES.match(str(rel)):
                    problems.append(f"{rel}: includes <{name}> outside the curl client")
                continue
            target = pathlib.PurePosixPath(name)
            if not (src / target).exists():
                continue  # a test-only or generated header
            used = layer_of(target)
            if allowed is not None and used not in allowed:
                problems.append(f"{rel} ({layer}): includes {name} ({used})")


def check_dependency_files(src: pathlib.Path, build: pathlib.Path, problems: list) -> None:
    depfiles = sorted((build / "src").rglob("*.o.d"))
    if not depfiles:
        print(f"no dependency files under {build}/src; transitive check skipped")
        return
    seen = {"SDL": [], "curl": []}
    units = 0
    for dep in depfiles:
        text = dep.read_text(encoding="utf-8", errors="replace")
        batch = re.search(r"/Unity/unity_[0-9]+_cxx\.cxx\.o\.d$", dep.as_posix())
        if batch:
            # A batch of a build with LUMENTA_UNITY_BUILD: its unit includes its sources, and
            # sees what any of them sees. A batch that sees a platform header is a breach unless
            # every file in it may see that header (the files that may sit in batches of their
            # own kind, or alone).
            unit = dep.with_suffix("").with_suffix("")
            rels = sorted(
                pathlib.Path(name).resolve().relative_to(src.resolve()).as_posix()
                for name in re.findall(r'^#include "(.*)"$', unit.read_text(encoding="utf-8"),
                                       re.M))
        else:
            # ".../CMakeFiles/<target>.dir/<source>.o.d" names the source relative to its folder.
            m = re.search(r"/src/(.+?)/CMakeFiles/[^/]+\.dir/(.+)\.o\.d$", dep.as_posix())
            if not m:
                continue
            rel = f"{m.group(1)}/{m.group(2)}"
            rels = [re.sub(r"^(\w+)/\1/", r"\1/", rel)]
        units += len(rels)
        together = f" (compiled together with {', '.join(rels)})" if len(rels) > 1 else ""
        if "/SDL2/" in text:
            seen["SDL"].extend(rels)
            for rel in rels:
                if not SDL_FILES.match(rel):
                    problems.append(f"{rel}: sees SDL headers through its includes{together}")
        if "/curl/curl.h" in text:
            seen["curl"].extend(rels)
            for rel in rels:
                if not CURL_FILES.match(rel) and rel != "shell/app.cpp":
                    problems.append(f"{rel}: sees curl headers through its includes{together}")
    print(f"{units} translation units of src/ built")
    for lib, units in seen.items():
        print(f"{len(units)} see {lib}: {', '.join(sorted(units))}")


# What the server may use of src/.
SERVER_ALLOWED = {"base", "protocol"}


def check_server(src: pathlib.Path, server: pathlib.Path, build, problems: list) -> None:
    for path in sorted(server.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = pathlib.PurePosixPath("server") / path.relative_to(server).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for quote, name in INCLUDE.findall(text):
            if quote == "<":
                if name.startswith("SDL") or name.startswith("curl/"):
                    problems.append(f"{rel}: includes <{name}>")
                continue
            target = pathlib.PurePosixPath(name)
            if target.parts[0] == "server":
                continue
            if (src / target).exists() and layer_of(target) not in SERVER_ALLOWED:
                problems.append(f"{rel} (server): includes {name} ({layer_of(target)})")
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp"):
            text = path.read_text(encoding="utf-8", errors="replace")
            for quote, name in INCLUDE.findall(text):
                # The composition root embeds the server library; nothing else sees it.
                if path.relative_to(src).as_posix() == "shell/embedded_backend.cpp":
                    continue
                if quote == '"' and name.startswith("server/"):
                    problems.append(f"{path.relative_to(src)}: includes the server's {name}")
    if build is None:
        return
    depfiles = sorted((build / "server").rglob("*.o.d"))
    src_prefix = str(src.resolve()) + "/"
    for dep in depfiles:
        text = dep.read_text(encoding="utf-8", errors="replace")
        for token in text.split():
            token = token.rstrip("\\")
            if "/SDL2/" in token or token.endswith("/curl/curl.h"):
                problems.append(f"{dep.name}: the server sees {token}")
            if token.startswith(src_prefix):
                rel = pathlib.PurePosixPath(token[len(src_prefix):])
                if layer_of(rel) not in SERVER_ALLOWED:
                    problems.append(f"{dep.name}: the server sees src/{rel}")
    print(f"{len(depfiles)} translation units of server/ built")


def check_binaries(binaries: list, problems: list) -> None:
    for binary in binaries:
        out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=False).stdout
        loaded = [line.split()[0] for line in out.splitlines()
                  if re.search(r"libSDL|libcurl", line)]
        name = pathlib.Path(binary).name
        if loaded:
            problems.append(f"{name} loads {', '.join(loaded)}")
        else:
            print(f"{name}: no SDL or curl library")


# What the game opens at run time only when it is used: its own server module (SQLite,
# PostgreSQL's client, the HTTP and TLS libraries), the printing module (cairo) and libcurl;
# and image codecs it has no use for (every picture it ships is a PNG, decoded over libpng).
LATE_LIBRARIES = re.compile(
    r"lib(sqlite3|pq|cpp-httplib|GeoIP|ssl|crypto|cairo|curl|curl-gnutls|SDL2_image-[0-9.]+"
    r"|jpeg|tiff|webp)\.so")


def check_lean_start(game, problems: list) -> None:
    if not game:
        return
    out = subprocess.run(["ldd", game], capture_output=True, text=True, check=False).stdout
    loaded = [line.split()[0] for line in out.splitlines() if LATE_LIBRARIES.search(line)]
    name = pathlib.Path(game).name
    if loaded:
        problems.append(f"{name} loads at start what it should open when used: "
                        f"{', '.join(loaded)}")
    else:
        print(f"{name}: starts without the server's, printer's or network's libraries")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True, type=pathlib.Path)
    parser.add_argument("--build", type=pathlib.Path)
    parser.add_argument("--server", type=pathlib.Path)
    parser.add_argument("--no-platform-libraries", nargs="*", default=[])
    parser.add_argument("--lean-start")
    args = parser.parse_args()
    problems: list = []
    check_includes(args.src, problems)
    if args.build:
        check_dependency_files(args.src, args.build, problems)
    if args.server:
        check_server(args.src, args.server, args.build, problems)
    check_binaries(args.no_platform_libraries, problems)
    check_lean_start(args.lean_start, problems)
    for p in problems:
        print("layering:", p)
    if not problems:
        print("layers kept")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
