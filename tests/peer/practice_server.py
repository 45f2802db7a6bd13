"""The practice server: a local game server for one client. The client takes its
seat from the launch record; the three other seats play the first hint the
project's rules give (tests/tools/rules_probe), or pass. With --trust-all the
server plays the client's seat the same way, so whole games play themselves.

    python3 tests/peer/practice_server.py --port N [--trust-all] [--games N]
        [--seed S] [--delay SECONDS] [--storm COUNT] [--forever]

--port 0 lets the system pick the port; the port is printed as "port N".
--storm COUNT first sends the client, at the table, COUNT game messages in a
random order from the seed (see zqpeer/storm.py), then plays the games. The
seed is printed first, so any failure can be replayed. The server ends after
one client, or with --forever waits for the next."""

import argparse
import os
import random
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer.practice import ClientGone, PracticeTable, RulesProbe  # noqa: E402
from zqpeer.server import Connection  # noqa: E402
from zqpeer.storm import send_storm  # noqa: E402


def say(line: str) -> None:
    print(line, flush=True)


def storm_hook(seed: int, count: int):
    def before_game(table: PracticeTable, number: int) -> None:
        if number or not count:
            return
        say("storm %d messages seed %d" % (send_storm(table, seed, count), seed))
    return before_game


def serve(listener: socket.socket, args) -> int:
    sock, _ = listener.accept()
    conn = Connection(sock)
    rules = RulesProbe()
    table = PracticeTable(conn, rules, seed=args.seed, games=args.games, trust_all=args.trust_all,
                          delay=args.delay, pause=args.pause, say=say,
                          before_game=storm_hook(args.seed, args.storm))
    try:
        table.run()
        conn.drain(2.0)
        return 0
    except ClientGone:
        say("client gone")
        return 0 if table.results else 1
    except (TimeoutError, ValueError, AssertionError) as e:
        say("error %s (seed %d)" % (e, args.seed))
        return 1
    finally:
        conn.close()
        rules.close()


def main(argv=None) -> int:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--trust-all", action="store_true", help="the server plays the client's seat")
    p.add_argument("--games", type=int, default=1)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--delay", type=float, default=0.4, help="seconds before each server play")
    p.add_argument("--pause", type=float, default=2.5,
                   help="seconds after the deal, the tribute and the last result")
    p.add_argument("--storm", type=int, default=0, metavar="COUNT")
    p.add_argument("--forever", action="store_true", help="serve one client after another")
    args = p.parse_args(argv)
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1, 2 ** 31)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((args.host, args.port))
    listener.listen(4)
    say("seed %d" % args.seed)
    say("port %d" % listener.getsockname()[1])
    try:
        while True:
            rc = serve(listener, args)
            if not args.forever:
                return rc
            time.sleep(0.1)
    except KeyboardInterrupt:
        return 0
    finally:
        listener.close()


if __name__ == "__main__":
    sys.exit(main())
