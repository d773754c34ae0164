#!/usr/bin/env python3
"""Fills a fresh vantor-backend with the players the load test uses.

    seed.py HOST PORT TICKETS COUNT [--players N --players-tickets FILE [--processes P]]

Writes one line per load player to TICKETS: "<session ticket> <magic1 instance id>".
Each load player holds the game's full key set (so GetUserData answers what the menu reads),
a stock of magic1 for the purchase/consume mix, and a "Vantor" score; extra ranked players
with display names fill the leaderboard beyond the 50 rows the game asks for.

--players N registers N more players as the game leaves a new account (its 81 keys, a
display name, a score), over P connections at once, and writes their tickets to FILE as
"<ticket> -": a database of many players for the write test. Running it again with a larger N
adds only the players still missing (the file is extended).
"""
import argparse
import http.client
import json
import multiprocessing
import os
import sys

# The keys a new account of the game writes, in its batches of at most ten.
KEYS = [f"score{i:02d}" for i in range(1, 61)] + [
    "practice", "move", "time", "mission1", "mission2", "mission3", "mission4", "mission5",
    "mission6", "getstart", "masterchk", "masterclearchk", "timeattackchk", "combochk", "starchk",
    "chobochk", "bestcombo", "adviewchk", "rankscore", "vantorscore", "adview"]


class Client:
    def __init__(self, host, port):
        self.conn = http.client.HTTPConnection(host, port, timeout=60)

    def call(self, name, body, ticket=None):
        headers = {"Content-Type": "application/json"}
        if ticket:
            headers["X-Authorization"] = ticket
        self.conn.request("POST", "/Client/" + name, json.dumps(body), headers)
        reply = json.loads(self.conn.getresponse().read())
        if reply.get("code") != 200:
            sys.exit(f"seeding {name} failed: {reply}")
        return reply["data"]


def register(client, number, score):
    player = client.call("RegisterPlayFabUser", {
        "TitleId": "VANTOR", "Email": f"{number}x@bench.example", "Username": str(number),
        "Password": f"{number}#1A", "DisplayName": f"Bench {number}"})
    ticket = player["SessionTicket"]
    client.call("UpdatePlayerStatistics",
                {"Statistics": [{"StatisticName": "Vantor", "Value": score}]}, ticket)
    return ticket


def write_keys(client, ticket, n):
    for start in range(0, len(KEYS), 10):
        client.call("UpdateUserData",
                    {"Data": {k: str((n + i) * 131 % 9000) for i, k in enumerate(KEYS[start:start + 10])}},
                    ticket)


def seed_players(args):
    """Registers players first..last-1 (a new account with its keys) and returns their tickets."""
    host, port, first, last = args
    client = Client(host, port)
    tickets = []
    for n in range(first, last):
        ticket = register(client, 300000000 + n, (n * 104729) % 20000)
        write_keys(client, ticket, n)
        tickets.append(ticket)
    return tickets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("host")
    parser.add_argument("port", type=int)
    parser.add_argument("tickets")
    parser.add_argument("count", type=int)
    parser.add_argument("--players", type=int, default=0)
    parser.add_argument("--players-tickets")
    parser.add_argument("--processes", type=int, default=8)
    parser.add_argument("--skip-load-players", action="store_true")
    args = parser.parse_args()

    if not args.skip_load_players:
        client = Client(args.host, args.port)
        with open(args.tickets, "w") as out:
            for n in range(args.count + 60):
                ticket = register(client, 100000000 + n, (n * 7919) % 20000)
                if n >= args.count:
                    continue  # ranked only
                write_keys(client, ticket, n)
                instance = None
                for _ in range(40):
                    bought = client.call("PurchaseItem", {"CatalogVersion": "Magic", "ItemId": "magic1",
                                                          "VirtualCurrency": "RB", "Price": 5}, ticket)
                    instance = bought["Items"][0]["ItemInstanceId"]
                out.write(f"{ticket} {instance}\n")

    if args.players:
        have = 0
        if os.path.exists(args.players_tickets):
            with open(args.players_tickets) as f:
                have = sum(1 for _ in f)
        step = 250
        chunks = [(args.host, args.port, first, min(first + step, args.players))
                  for first in range(have, args.players, step)]
        with multiprocessing.Pool(args.processes) as pool, open(args.players_tickets, "a") as out:
            for tickets in pool.imap(seed_players, chunks):
                out.writelines(f"{t} -\n" for t in tickets)


if __name__ == "__main__":
    main()
