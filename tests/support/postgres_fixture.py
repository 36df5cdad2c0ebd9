#!/usr/bin/env python3
"""A throw-away PostgreSQL server for the tests.

  postgres_fixture.py start STATE_DIR [--watch-pid PID] [--limit SECONDS] [--durable]
  postgres_fixture.py stop STATE_DIR

`start` creates a cluster in a fresh temporary folder (initdb), starts it on 127.0.0.1 on a free
port (and a socket inside that folder, nowhere else), waits until it takes connections and
writes STATE_DIR/postgres.json with the connection address of its administrator. It fails,
naming the reason and showing the server's log, when the server cannot be made or started.

A watchdog process owns the server: it stops the server and removes the folder when `stop` asks,
when the watched process (by default the one that ran `start`, such as ctest) has gone — so a
crash of the test run leaves nothing behind — or when the time limit has passed.

When run as root, the cluster belongs to the unprivileged user "nobody", as the server refuses to
run as root. The administrator logs in with a random password (scram-sha-256), so other local
users cannot reach the test databases.
"""
import argparse
import glob
import json
import os
import pwd
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

STATE_FILE = "postgres.json"
ADMIN = "lumenta_test"
START_ATTEMPTS = 5
READY_TIMEOUT = 60.0


def fail(message: str) -> "NoReturn":  # noqa: F821
    print(f"postgres fixture: {message}", file=sys.stderr)
    sys.exit(1)


def find_bindir() -> str:
    """The folder of initdb and postgres: pg_config's, else the newest under /usr/lib/postgresql."""
    candidates = []
    env = os.environ.get("LUMENTA_POSTGRES_BINDIR")
    if env:
        candidates.append(env)
    pg_config = shutil.which("pg_config")
    if pg_config:
        try:
            candidates.append(subprocess.run([pg_config, "--bindir"], capture_output=True,
                                             text=True, check=True).stdout.strip())
        except (OSError, subprocess.CalledProcessError):
            pass

    def version(path: str) -> float:
        try:
            return float(path.split("/")[-2])
        except ValueError:
            return 0.0
    candidates += sorted(glob.glob("/usr/lib/postgresql/*/bin"), key=version, reverse=True)
    for path in candidates:
        if os.access(os.path.join(path, "initdb"), os.X_OK) and \
                os.access(os.path.join(path, "postgres"), os.X_OK):
            return path
    fail("no PostgreSQL server found (initdb and postgres); install Debian's postgresql package "
         "(LUMENTA_TEST_DEPS=1 scripts/install-deps.sh)")


def free_port() -> int:
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def server_user():
    """(uid, gid) to run the server as, or None to run it as ourselves."""
    if os.geteuid() != 0:
        return None
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


def reachable_by_others(path: str) -> bool:
    path = os.path.abspath(path)
    while True:
        if not os.stat(path).st_mode & 0o001:
            return False
        parent = os.path.dirname(path)
        if parent == path:
            return True
        path = parent


def make_folder(user) -> str:
    base = tempfile.gettempdir()
    if user is not None and not reachable_by_others(base):
        base = "/tmp"
    folder = tempfile.mkdtemp(prefix="lumenta-pg-", dir=base)
    if user is not None:
        os.chown(folder, *user)
    os.chmod(folder, 0o700)
    return folder


def as_user(user):
    if user is None:
        return {}
    return {"user": user[0], "group": user[1], "extra_groups": []}


def read_state(state_dir: str):
    try:
        with open(os.path.join(state_dir, STATE_FILE)) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def write_state(state_dir: str, state: dict) -> None:
    path = os.path.join(state_dir, STATE_FILE)
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        json.dump(state, f)
    os.replace(tmp, path)


def alive(pid: int) -> bool:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A finished child of ours that nobody reaped yet still answers kill(0).
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def log_tail(path: str, lines: int = 30) -> str:
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return "(no server log)"


# ---- the watchdog -------------------------------------------------------------------------

def stop_server(proc: subprocess.Popen) -> None:
    if proc.poll() is not None:
        return
    # Fast shutdown first, then immediate, then a kill.
    for sig, wait in ((signal.SIGINT, 20), (signal.SIGQUIT, 5), (signal.SIGKILL, 5)):
        try:
            proc.send_signal(sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


def watch(args) -> int:
    """Runs detached: makes and starts the cluster, records it, and stops it when it must."""
    state_dir = args.state_dir
    deadline = time.monotonic() + args.limit
    user = server_user()
    bindir = find_bindir()
    folder = make_folder(user)
    data = os.path.join(folder, "data")
    log = os.path.join(folder, "server.log")
    password = secrets.token_hex(24)
    stopping = False

    def on_signal(_sig, _frame):
        nonlocal stopping
        stopping = True
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)

    def failed(reason: str) -> int:
        write_state(state_dir, {"status": "failed", "reason": reason, "watchdog": os.getpid()})
        shutil.rmtree(folder, ignore_errors=True)
        return 1

    pwfile = os.path.join(folder, "pwfile")
    fd = os.open(pwfile, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(password + "\n")
    if user is not None:
        os.chown(pwfile, *user)
    init = subprocess.run(
        [os.path.join(bindir, "initdb"), "-D", data, "-U", ADMIN, "--pwfile", pwfile,
         "--auth=scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"],
        capture_output=True, text=True, cwd=folder, **as_user(user))
    os.unlink(pwfile)
    if init.returncode != 0:
        return failed(f"initdb failed (exit {init.returncode}):\n{init.stdout}{init.stderr}")
    with open(os.path.join(data, "postgresql.conf"), "a") as f:
        # Loopback and the folder's socket only.
        f.write("\n# the test fixture's settings\n"
                "listen_addresses = '127.0.0.1'\n"
                f"unix_socket_directories = '{folder}'\n"
                "max_connections = 300\n"
                "shared_buffers = 128MB\n"
                "log_min_messages = warning\n"
                "log_min_error_statement = panic\n")
        if not args.durable:
            # The tests never crash the database server itself, so its files need no sync;
            # a benchmark asks for the durable defaults (--durable).
            f.write("fsync = off\nfull_page_writes = off\nsynchronous_commit = off\n")

    proc = None
    port = 0
    for _ in range(START_ATTEMPTS):
        if stopping:
            return failed("stopped before it was ready")
        port = free_port()
        logf = open(log, "a")
        proc = subprocess.Popen([os.path.join(bindir, "postgres"), "-D", data, "-p", str(port)],
                                stdin=subprocess.DEVNULL, stdout=logf, stderr=subprocess.STDOUT,
                                cwd=folder, **as_user(user))
        logf.close()
        ready = False
        ready_by = time.monotonic() + READY_TIMEOUT
        while time.monotonic() < ready_by and proc.poll() is None and not stopping:
            probe = subprocess.run([os.path.join(bindir, "pg_isready"), "-q", "-h", "127.0.0.1",
                                    "-p", str(port), "-t", "2"], capture_output=True)
            if probe.returncode == 0:
                ready = True
                break
            time.sleep(0.1)
        if ready:
            break
        stop_server(proc)
        # Another process may have taken the port in between: try another one.
    else:
        return failed(f"the server did not start after {START_ATTEMPTS} attempts; its log:\n"
                      + log_tail(log))

    write_state(state_dir, {
        "status": "ready",
        "url": f"postgresql://{ADMIN}:{password}@127.0.0.1:{port}/postgres",
        "host": "127.0.0.1", "port": port, "user": ADMIN, "password": password,
        "bindir": bindir, "folder": folder, "server": proc.pid, "watchdog": os.getpid(),
    })

    reason = ""
    while True:
        if stopping:
            reason = "asked to stop"
            break
        if proc.poll() is not None:
            reason = f"the server ended by itself (exit {proc.returncode})"
            break
        if args.watch_pid and not alive(args.watch_pid):
            reason = f"process {args.watch_pid} that used it has gone"
            break
        if time.monotonic() > deadline:
            reason = f"time limit of {args.limit:.0f} s reached"
            break
        time.sleep(0.5)
    print(f"postgres fixture: stopping the server on port {port}: {reason}", flush=True)
    stop_server(proc)
    shutil.rmtree(folder, ignore_errors=True)
    state = read_state(state_dir)
    if state and state.get("watchdog") == os.getpid():
        try:
            os.unlink(os.path.join(state_dir, STATE_FILE))
        except OSError:
            pass
    return 0


# ---- the commands -------------------------------------------------------------------------

def stop(args) -> int:
    state = read_state(args.state_dir)
    if not state:
        return 0
    watchdog = state.get("watchdog")
    if watchdog and alive(watchdog):
        os.kill(watchdog, signal.SIGTERM)
        by = time.monotonic() + 60
        while alive(watchdog) and time.monotonic() < by:
            time.sleep(0.1)
    if watchdog and alive(watchdog):
        os.kill(watchdog, signal.SIGKILL)
    # The watchdog is gone; whatever it left is ours to clear.
    server = state.get("server")
    if server and alive(server):
        os.kill(server, signal.SIGQUIT)
        time.sleep(1)
        if alive(server):
            os.kill(server, signal.SIGKILL)
    folder = state.get("folder")
    if folder and os.path.basename(folder).startswith("lumenta-pg-"):
        shutil.rmtree(folder, ignore_errors=True)
    try:
        os.unlink(os.path.join(args.state_dir, STATE_FILE))
    except OSError:
        pass
    return 0


def start(args) -> int:
    os.makedirs(args.state_dir, exist_ok=True)
    stop(args)  # a server left by an earlier run that was not stopped
    find_bindir()  # fails here, in the foreground, with the reason
    watch_pid = args.watch_pid if args.watch_pid is not None else os.getppid()
    log = os.path.join(args.state_dir, "watchdog.log")
    with open(log, "w") as logf:
        # Detached: its own session, and none of our pipes, so a caller that waits for its
        # child's output to end (ctest) does not wait for the watchdog.
        watchdog = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "watch", args.state_dir,
             "--watch-pid", str(watch_pid), "--limit", str(args.limit)]
            + (["--durable"] if args.durable else []),
            stdin=subprocess.DEVNULL, stdout=logf, stderr=subprocess.STDOUT,
            start_new_session=True, close_fds=True)
    by = time.monotonic() + READY_TIMEOUT * START_ATTEMPTS
    while time.monotonic() < by:
        state = read_state(args.state_dir)
        if state and state.get("watchdog") == watchdog.pid:
            if state["status"] == "ready":
                print(f"postgres fixture: server ready on 127.0.0.1:{state['port']} "
                      f"({state['bindir']}), data in {state['folder']}")
                return 0
            fail(state.get("reason", "unknown failure"))
        if watchdog.poll() is not None:
            fail(f"the watchdog ended (exit {watchdog.returncode}) before the server was "
                 f"ready:\n{log_tail(log)}")
        time.sleep(0.05)
    watchdog.terminate()
    fail("the server was not ready in time")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("start", "watch"):
        p = sub.add_parser(name)
        p.add_argument("state_dir")
        p.add_argument("--watch-pid", type=int, default=None)
        p.add_argument("--limit", type=float, default=3600.0,
                       help="seconds after which the server stops by itself (default 3600)")
        p.add_argument("--durable", action="store_true",
                       help="keep the server's durable defaults (fsync, synchronous commit)")
    p = sub.add_parser("stop")
    p.add_argument("state_dir")
    args = parser.parse_args()
    args.state_dir = os.path.abspath(args.state_dir)
    if args.command == "start":
        return start(args)
    if args.command == "watch":
        return watch(args)
    return stop(args)


if __name__ == "__main__":
    sys.exit(main())
