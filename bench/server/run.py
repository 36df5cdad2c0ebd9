#!/usr/bin/env python3
"""The server's benchmark: what its leaderboard read and its score write cost, against floors.

  bench/server/run.py BUILD_DIR [--sizes 10000,100000,1000000] [--seconds 5] [--rounds 3]
                                [--stores sqlite,postgresql] [--quick]

Measured in one run, side by side, on loopback:
  1. the floor of the HTTP stack: the same library answering an empty POST (empty_server),
     measured again before each board, as the machine's load changes;
  2. per store and board size: GetLeaderboardAroundPlayer for a player at the top, in the middle
     and at the bottom of a board of N players holding scores, and updateScore2 writing a new
     best on every call, both through lumenta-server with wrk;
  3. the rank-and-window query itself: the server's in-memory rank index
     (rank_index_bench), the same query in SQL on each store (COUNT of the better scores, then
     the window by OFFSET), and Redis doing it with ZREVRANK + ZREVRANGE from a loopback client
     (redis-benchmark, one client, so each figure is a round trip).
Each figure is the median of --rounds runs. It prints a table with the ratios and how the
cost grows from the smallest board to the largest. It installs what it needs (wrk, Redis,
PostgreSQL) through scripts/apt-install-missing.sh, starts every server it uses on 127.0.0.1
with a free port and stops them at the end (PostgreSQL through the tests' fixture, whose
watchdog also stops it if this script dies). It is not a test and judges nothing.

--quick: one small board, short runs, for the CI's benchmark pass.
"""
import argparse
import contextlib
import json
import os
import re
import shutil
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURE = os.path.join(ROOT, "tests", "support", "postgres_fixture.py")
STATISTIC = "defaultLeaderboard"
TITLE = "BENCH"
WINDOW = 20
WRK_THREADS = 2
WRK_CONNECTIONS = 32
WRITERS = 64  # players whose tokens the updateScore2 run cycles through


def log(message: str) -> None:
    print(message, file=sys.stderr, flush=True)


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- processes ---------------------------------------------------------------------------

class Program:
    """A server program that prints its address on its first line; stopped with SIGTERM."""

    def __init__(self, args, name, limit=3600):
        self.name = name
        # Under timeout(1): it stops by itself even if this script is killed.
        self.proc = subprocess.Popen(["timeout", "-k", "30", str(limit)] + args,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     stdin=subprocess.DEVNULL, text=True)
        started = time.monotonic()
        line = self.proc.stdout.readline().strip()
        self.start_seconds = time.monotonic() - started
        if not line:
            err = self.proc.stderr.read()
            raise RuntimeError(f"{name} did not start: {err.strip()}")
        self.address = line.split()[-1]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def run(args, **kw):
    done = subprocess.run(args, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        raise RuntimeError(f"{os.path.basename(args[0])} failed (exit {done.returncode}):\n"
                           f"{done.stderr.strip()}")
    return done


# ---- HTTP ----------------------------------------------------------------------------------

def post(address, path, body, token=None):
    headers = {"Content-Type": "application/json"}
    if token:
        headers["X-Authorization"] = token
    req = urllib.request.Request(f"http://{address}{path}", data=json.dumps(body).encode(),
                                 headers=headers, method="POST")
    with urllib.request.urlopen(req, timeout=30) as res:
        return json.loads(res.read())


def login(address, custom_id):
    answer = post(address, "/Client/LoginWithCustomID",
                  {"CustomId": custom_id, "TitleId": TITLE, "CreateAccount": True})
    data = answer["data"]
    return data["EntityToken"]["EntityToken"], data["OlvarId"]


def leaderboard_body(player_id):
    return {"StatisticName": STATISTIC, "MaxResultsCount": WINDOW, "CharacterId": player_id}


def wrk(url, lua, seconds, workdir):
    """requests/s, p50 ms, p99 ms and the share of non-2xx answers of one wrk run."""
    script = os.path.join(workdir, "wrk.lua")
    with open(script, "w") as f:
        f.write(lua)
        f.write(r'''
done = function(summary, latency, requests)
  io.write(string.format("RESULT %f %f %f %d %d\n", summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, summary.requests,
    summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout))
end
''')
    # wrk takes whole seconds: "-d5.0s" is refused.
    whole = max(1, round(seconds))
    out = run(["timeout", str(whole + 60), "wrk", f"-t{WRK_THREADS}", f"-c{WRK_CONNECTIONS}",
               f"-d{whole}s", "-s", script, url]).stdout
    m = re.search(r"RESULT (\S+) (\S+) (\S+) (\d+) (\d+)", out)
    if not m:
        raise RuntimeError(f"wrk printed no result:\n{out}")
    rps, p50, p99, total, errors = float(m[1]), float(m[2]), float(m[3]), int(m[4]), int(m[5])
    return {"rps": rps, "p50": p50, "p99": p99, "errors": errors / max(1, total)}


def lua_post(body, token=None):
    lines = ['wrk.method = "POST"', 'wrk.headers["Content-Type"] = "application/json"',
             f"wrk.body = {json.dumps(json.dumps(body))}"]
    if token:
        lines.append(f'wrk.headers["X-Authorization"] = "{token}"')
    return "\n".join(lines) + "\n"


def lua_score_writes(tokens, base):
    """Each request a new best of one of the writers: scores rise per thread and per call."""
    quoted = ", ".join(f'"{t}"' for t in tokens)
    return f'''
tokens = {{{quoted}}}
counter = 0
threads = 0
setup = function(thread)
  threads = threads + 1
  thread:set("thread_id", threads)
end
request = function()
  counter = counter + 1
  local id = thread_id or 0
  local token = tokens[(counter * 16 + id) % #tokens + 1]
  local score = {base} + counter * 16 + id
  local body = '{{"FunctionName":"updateScore2","FunctionParameter":{{"value1":' ..
    '{{"leaderboard":"{STATISTIC}","score":' .. score .. '}}}},' ..
    '"RevisionSelection":"Live","GeneratePlayStreamEvent":false}}'
  return wrk.format("POST", "/Client/ExecuteCloudScript",
    {{["Content-Type"] = "application/json", ["X-Authorization"] = token}}, body)
end
'''


def median_of(rounds, measure):
    results = [measure() for _ in range(rounds)]
    return {k: statistics.median(r[k] for r in results) for k in results[0]}


# ---- stores --------------------------------------------------------------------------------

class Postgres:
    def __init__(self, workdir):
        self.state_dir = os.path.join(workdir, "postgres")
        run([sys.executable, FIXTURE, "start", self.state_dir, "--watch-pid", str(os.getpid()),
             "--limit", "7200", "--durable"])
        with open(os.path.join(self.state_dir, "postgres.json")) as f:
            self.state = json.load(f)
        self.env = dict(os.environ, PGPASSWORD=self.state["password"])
        self.bindir = self.state["bindir"]

    def psql(self, database, sql):
        return run([os.path.join(self.bindir, "psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1",
                    "-h", "127.0.0.1", "-p", str(self.state["port"]), "-U", self.state["user"],
                    "-d", database, "-At", "-c", sql], env=self.env).stdout

    def url(self, database):
        s = self.state
        return f"postgresql://{s['user']}:{s['password']}@127.0.0.1:{s['port']}/{database}"

    def stop(self):
        subprocess.run([sys.executable, FIXTURE, "stop", self.state_dir], check=False)


class SqliteBoard:
    """One board of N players in a fresh SQLite file; kind "sqlite-normal" opens it with
    ?sync=normal (durable across crashes of the process, not across power loss)."""

    def __init__(self, workdir, n, kind="sqlite"):
        self.kind = kind
        self.path = os.path.join(workdir, f"{kind}-{n}", "lumenta.db")
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        self.url = f"sqlite:{self.path}" + ("?sync=normal" if kind == "sqlite-normal" else "")

    def seed(self, n):
        db = sqlite3.connect(self.path)
        db.execute("PRAGMA synchronous=OFF")
        with db:
            db.executemany(
                "INSERT INTO accounts(id, kind, login_id, display_name, created_at, name_change) "
                "VALUES(?, 1, ?, ?, 0, ?)",
                ((i, f"bench-{i}", f"Player {i}", n + i) for i in range(1, n + 1)))
            db.executemany(
                "INSERT INTO scores(statistic, player, value, reached_at, change) "
                "VALUES(?, ?, ?, ?, ?)",
                ((STATISTIC, i, n - i + 1, i, i) for i in range(1, n + 1)))
            db.execute("UPDATE counters SET value = ? WHERE name = 'change'", (2 * n,))
        db.close()

    def rank_and_window_ms(self, player, seconds):
        """The SQL rank-and-window query, in process (SQLite has no round trip)."""
        db = sqlite3.connect(self.path)
        times = []
        end = time.monotonic() + seconds
        while time.monotonic() < end or len(times) < 5:
            t = time.perf_counter()
            v, r = db.execute("SELECT value, reached_at FROM scores WHERE statistic = ? AND "
                              "player = ?", (STATISTIC, player)).fetchone()
            rank = db.execute(
                "SELECT count(*) FROM scores WHERE statistic = ? AND (value > ? OR (value = ? AND "
                "(reached_at < ? OR (reached_at = ? AND player < ?))))",
                (STATISTIC, v, v, r, r, player)).fetchone()[0]
            db.execute("SELECT s.player, s.value, a.display_name FROM scores s JOIN accounts a "
                       "ON a.id = s.player WHERE s.statistic = ? ORDER BY s.value DESC, "
                       "s.reached_at, s.player LIMIT ? OFFSET ?",
                       (STATISTIC, WINDOW, max(0, rank - WINDOW // 2))).fetchall()
            times.append((time.perf_counter() - t) * 1000)
        db.close()
        return statistics.median(times)


class PostgresBoard:
    kind = "postgresql"

    def __init__(self, pg, n):
        self.pg = pg
        self.database = f"bench_{n}_{os.getpid()}"
        pg.psql("postgres", f"DROP DATABASE IF EXISTS {self.database}")
        pg.psql("postgres", f"CREATE DATABASE {self.database}")
        self.url = pg.url(self.database)

    def seed(self, n):
        self.pg.psql(self.database, f"""
BEGIN;
INSERT INTO accounts(id, kind, login_id, display_name, created_at, name_change)
  OVERRIDING SYSTEM VALUE
  SELECT i, 1, 'bench-' || i, 'Player ' || i, 0, {n} + i FROM generate_series(1, {n}) i;
SELECT setval(pg_get_serial_sequence('accounts', 'id'), {n});
INSERT INTO scores(statistic, player, value, reached_at, change)
  SELECT '{STATISTIC}', i, {n} - i + 1, i, i FROM generate_series(1, {n}) i;
UPDATE counters SET value = {2 * n} WHERE name = 'change';
COMMIT;
""")
        self.pg.psql(self.database, "VACUUM ANALYZE")
        # The seeding's checkpoint now, not in the middle of the measurements.
        self.pg.psql(self.database, "CHECKPOINT")

    def rank_and_window_ms(self, player, seconds):
        """The SQL rank-and-window query over loopback, timed by pgbench (one client)."""
        script = os.path.join(tempfile.gettempdir(), f"rank-{os.getpid()}.sql")
        with open(script, "w") as f:
            f.write(f"""\\set p {player}
SELECT value AS v, reached_at AS r FROM scores WHERE statistic = '{STATISTIC}' AND player = :p \\gset
SELECT count(*) AS rank FROM scores WHERE statistic = '{STATISTIC}' AND (value > :v OR (value = :v
  AND (reached_at < :r OR (reached_at = :r AND player < :p)))) \\gset
SELECT s.player, s.value, a.display_name FROM scores s JOIN accounts a ON a.id = s.player
  WHERE s.statistic = '{STATISTIC}' ORDER BY s.value DESC, s.reached_at, s.player
  LIMIT {WINDOW} OFFSET greatest(0, :rank - {WINDOW // 2});
""")
        s = self.pg.state
        out = run([os.path.join(self.pg.bindir, "pgbench"), "-n", "-c", "1", "-M", "prepared",
                   *(["-t", "30"] if seconds < 1 else ["-T", str(int(seconds))]), "-f", script, "-h", "127.0.0.1",
                   "-p", str(s["port"]), "-U", s["user"], self.database], env=self.pg.env).stdout
        os.unlink(script)
        m = re.search(r"latency average = ([\d.]+) ms", out)
        if not m:
            raise RuntimeError(f"pgbench printed no latency:\n{out}")
        return float(m[1])


# ---- Redis ---------------------------------------------------------------------------------

class Redis:
    def __init__(self, workdir):
        self.port = free_port()
        self.proc = subprocess.Popen(
            ["redis-server", "--bind", "127.0.0.1", "--port", str(self.port), "--save", "",
             "--appendonly", "no", "--dir", workdir, "--protected-mode", "yes"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["redis-cli", "-p", str(self.port), "ping"], capture_output=True,
                              text=True).stdout.strip() == "PONG":
                return
            time.sleep(0.05)
        raise RuntimeError("redis-server did not start")

    def seed(self, n):
        run(["redis-cli", "-p", str(self.port), "flushall"])
        # The mass-insertion protocol: many ZADDs in one stream.
        chunks = []
        step = 1000
        for start in range(1, n + 1, step):
            args = ["ZADD", "board"]
            for i in range(start, min(n, start + step - 1) + 1):
                args += [str(n - i + 1), f"bench-{i}"]
            chunks.append(f"*{len(args)}\r\n" + "".join(f"${len(a)}\r\n{a}\r\n" for a in args))
        subprocess.run(["redis-cli", "-p", str(self.port), "--pipe"], input="".join(chunks),
                       text=True, check=True, capture_output=True)

    def round_trip_ms(self, command, requests):
        out = run(["redis-benchmark", "-p", str(self.port), "-c", "1", "-n", str(requests),
                   "--csv"] + command).stdout
        row = out.strip().splitlines()[-1].replace('"', "").split(",")
        return float(row[4])  # p50

    def rank_and_window_ms(self, n, player, requests):
        rank = n - (n - player + 1)  # 0-based rank of bench-<player>: higher scores first
        lo = max(0, rank - WINDOW // 2)
        return (self.round_trip_ms(["ZREVRANK", "board", f"bench-{player}"], requests) +
                self.round_trip_ms(["ZREVRANGE", "board", str(lo), str(lo + WINDOW - 1),
                                    "WITHSCORES"], requests))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)


# ---- the in-memory rank index --------------------------------------------------------------

def rank_index_ms(build_dir, sizes):
    """Median time of RankIndex::around per size and position, from rank_index_bench."""
    exe = os.path.join(build_dir, "bench", "server", "rank_index_bench")
    out = run([exe, "--benchmark_format=json", "--benchmark_min_time=0.2",
               "--benchmark_filter=Around"], env=dict(os.environ,
                                                    LUMENTA_BENCH_SIZES=",".join(map(str, sizes))))
    data = json.loads(out.stdout)
    result = {}
    for b in data["benchmarks"]:
        # Names look like BM_Around/SIZE/POSITION with POSITION 0 top, 1 middle, 2 bottom.
        parts = b["name"].split("/")
        factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b.get("time_unit", "ns")]
        result[(int(parts[1]), int(parts[2]))] = b["real_time"] * factor
    return result


# ---- the run -------------------------------------------------------------------------------

def settings_file(workdir):
    path = os.path.join(workdir, "settings.json")
    with open(path, "w") as f:
        json.dump({"title_id": TITLE,
                   "per_address_limit": {"per_second": 0, "burst": 0},
                   "per_player_limit": {"per_second": 0, "burst": 0},
                   "geoip_database": "", "geoip_database_v6": ""}, f)
    return path


def server_args(build_dir, url, config):
    return [os.path.join(build_dir, "server", "lumenta-server"), "--db", url,
            "--listen", "127.0.0.1:0", "--title", TITLE, "--config", config]


def measure_floor(args, floor_server, workdir):
    return median_of(args.rounds, lambda: wrk(f"http://{floor_server.address}/empty",
                                              lua_post({"a": 1}), args.seconds, workdir))


def positions(args, n):
    """Where the measured players stand: the top, the middle and the bottom of the board."""
    if args.quick:
        return (("middle", n // 2),)
    return (("top", 1), ("middle", n // 2), ("bottom", n))


def measure_board(args, build_dir, board, n, config, workdir, floor):
    # Create the schema, seed it, then start the server on the full board.
    Program(server_args(build_dir, board.url, config), "lumenta-server").stop()
    t = time.monotonic()
    board.seed(n)
    seed_seconds = time.monotonic() - t
    server = Program(server_args(build_dir, board.url, config), "lumenta-server")
    try:
        row = {"store": board.kind, "n": n, "seed_s": seed_seconds,
               "start_s": server.start_seconds}
        base = f"http://{server.address}"
        for label, player in positions(args, n):
            token, player_id = login(server.address, f"bench-{player}")
            body = leaderboard_body(player_id)
            first = post(server.address, "/Client/GetLeaderboardAroundPlayer", body, token)
            if first.get("code") != 200 or not first["data"].get("Leaderboard"):
                raise RuntimeError(f"the leaderboard call failed: {first}")
            row[f"read_{label}"] = median_of(args.rounds, lambda: wrk(
                base + "/Client/GetLeaderboardAroundPlayer", lua_post(body, token), args.seconds,
                workdir))
        tokens = [login(server.address, f"writer-{i}")[0] for i in range(WRITERS)]
        # Each round starts above everything the rounds before it wrote, so that every call
        # is a new best (a write), never a no-op.
        rounds = iter(range(args.rounds))
        row["write"] = median_of(args.rounds, lambda: wrk(
            base + "/Client/ExecuteCloudScript",
            lua_score_writes(tokens, n + 50_000_000 * next(rounds)), args.seconds, workdir))
    finally:
        server.stop()
    row["sql_ms"] = {label: board.rank_and_window_ms(player, 0.3 if args.quick else 3)
                     for label, player in positions(args, n)}
    row["floor_rps"] = floor["rps"]
    row["floor_p99"] = floor["p99"]
    return row


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--sizes", default="10000,100000,1000000")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--stores", default="sqlite,postgresql")
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    if args.quick:
        args.sizes, args.seconds, args.rounds = "10000", 1, 1
    sizes = [int(s) for s in args.sizes.split(",")]
    stores = args.stores.split(",")
    build_dir = os.path.abspath(args.build_dir)
    for exe in ("server/lumenta-server", "bench/server/empty_server",
                "bench/server/rank_index_bench"):
        if not os.access(os.path.join(build_dir, exe), os.X_OK):
            log(f"bench: {exe} is missing in {build_dir}; build it first")
            return 1
    subprocess.run([os.path.join(ROOT, "scripts", "apt-install-missing.sh"), "wrk",
                    "redis-server", "redis-tools", "postgresql"], check=True)

    # SIGTERM (a CI step's time limit, a user) unwinds like an error: the servers are stopped.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    workdir = tempfile.mkdtemp(prefix="lumenta-bench-")
    pg = redis = floor_server = None
    rows = []
    try:
        config = settings_file(workdir)
        floor_server = Program([os.path.join(build_dir, "bench", "server", "empty_server")],
                               "empty_server")
        if "postgresql" in stores:
            pg = Postgres(workdir)
        redis = Redis(workdir)
        index = rank_index_ms(build_dir, sizes)
        redis_ms = {}
        for n in sizes:
            redis.seed(n)
            for label, player in positions(args, n):
                redis_ms[(n, label)] = redis.rank_and_window_ms(
                    n, player, 2000 if args.quick else 20000)
        for kind in stores:
            for n in sizes:
                log(f"bench: {kind}, {n} players")
                board = PostgresBoard(pg, n) if kind == "postgresql" else SqliteBoard(
                    workdir, n, kind)
                # The floor next to each board's figures: the machine's load changes.
                floor = measure_floor(args, floor_server, workdir)
                rows.append(measure_board(args, build_dir, board, n, config, workdir, floor))
    finally:
        for p in (floor_server,):
            if p:
                p.stop()
        if redis:
            redis.stop()
        if pg:
            pg.stop()
        shutil.rmtree(workdir, ignore_errors=True)

    report(rows, index, redis_ms, sizes)
    return 0


def report(rows, index, redis_ms, sizes):
    print("the floor, an empty POST to the same HTTP library, measured before each board:")
    for r in rows:
        print(f"  before {r['store']} {r['n']}: {r['floor_rps']:.0f}/s, p99 {r['floor_p99']:.2f} ms")
    print()
    print("GetLeaderboardAroundPlayer through lumenta-server (wrk, "
          f"{WRK_THREADS} threads, {WRK_CONNECTIONS} connections; medians):")
    print(f"{'store':13} {'players':>9} {'where':7} {'req/s':>8} {'of floor':>8} "
          f"{'p50 ms':>7} {'p99 ms':>7} {'errors':>6}")
    for r in rows:
        for label in ("top", "middle", "bottom"):
            if f"read_{label}" not in r:
                continue
            m = r[f"read_{label}"]
            print(f"{r['store']:13} {r['n']:>9} {label:7} {m['rps']:8.0f} "
                  f"{m['rps'] / r['floor_rps']:8.2f} {m['p50']:7.2f} {m['p99']:7.2f} "
                  f"{m['errors']:6.1%}")
    print()
    print("updateScore2, every call a new best (wrk; medians):")
    print(f"{'store':13} {'players':>9} {'req/s':>8} {'of floor':>8} {'p50 ms':>7} {'p99 ms':>7}"
          f" {'errors':>6}")
    for r in rows:
        m = r["write"]
        print(f"{r['store']:13} {r['n']:>9} {m['rps']:8.0f} {m['rps'] / r['floor_rps']:8.2f} "
              f"{m['p50']:7.2f} {m['p99']:7.2f} {m['errors']:6.1%}")
    print()
    print("The rank-and-window query (rank of the player and the 20 rows around), ms:")
    print(f"{'players':>9} {'where':7} {'rank index':>10} {'Redis RTT':>10} {'index/Redis':>11}"
          + "".join(f" {r:>11}" for r in ("SQL sqlite", "SQL postgres")))
    for n in sizes:
        for pos, label in enumerate(("top", "middle", "bottom")):
            if (n, label) not in redis_ms:
                continue
            idx = index.get((n, pos), float("nan"))
            red = redis_ms[(n, label)]
            sql = {r["store"]: r["sql_ms"][label] for r in rows if r["n"] == n}
            print(f"{n:>9} {label:7} {idx:10.4f} {red:10.4f} {idx / red:11.3f}"
                  + "".join(f" {sql.get(k, float('nan')):11.3f}" for k in ("sqlite", "postgresql")))
    print()
    if len(sizes) > 1:
        lo, hi = sizes[0], sizes[-1]
        print(f"Growth from {lo} to {hi} players ({hi // lo}x the players):")
        for kind in sorted({r["store"] for r in rows}):
            a = next(r for r in rows if r["store"] == kind and r["n"] == lo)
            b = next(r for r in rows if r["store"] == kind and r["n"] == hi)
            print(f"  {kind}: read at the bottom {a['read_bottom']['rps']:.0f} -> "
                  f"{b['read_bottom']['rps']:.0f}/s; updateScore2 {a['write']['rps']:.0f} -> "
                  f"{b['write']['rps']:.0f}/s; SQL query at the bottom "
                  f"{a['sql_ms']['bottom']:.3f} -> {b['sql_ms']['bottom']:.3f} ms; "
                  f"server start {a['start_s']:.2f} -> {b['start_s']:.2f} s; "
                  f"seeding {b['seed_s']:.1f} s")
        print(f"  rank index at the bottom: {index.get((lo, 2), float('nan')):.4f} -> "
              f"{index.get((hi, 2), float('nan')):.4f} ms; Redis "
              f"{redis_ms[(lo, 'bottom')]:.4f} -> {redis_ms[(hi, 'bottom')]:.4f} ms")


if __name__ == "__main__":
    sys.exit(main())
