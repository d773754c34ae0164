#!/usr/bin/env python3
"""Fills a fresh vantor-backend with the players the load test uses.

Writes one line per load player to the tickets file: "<session ticket> <magic1 instance id>".
Each load player holds the game's full key set (so GetUserData answers what the menu reads),
a stock of magic1 for the purchase/consume mix, and a "Vantor" score; extra ranked players
with display names fill the leaderboard beyond the 50 rows the game asks for.
"""
import http.client
import json
import sys

host, port, tickets_path, count = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
conn = http.client.HTTPConnection(host, port)


def call(name, body, ticket=None):
    headers = {"Content-Type": "application/json"}
    if ticket:
        headers["X-Authorization"] = ticket
    conn.request("POST", "/Client/" + name, json.dumps(body), headers)
    reply = json.loads(conn.getresponse().read())
    if reply.get("code") != 200:
        sys.exit(f"seeding {name} failed: {reply}")
    return reply["data"]


# The keys a new account of the game writes, in its batches of at most ten.
keys = [f"score{i:02d}" for i in range(1, 61)] + [
    "practice", "move", "time", "mission1", "mission2", "mission3", "mission4", "mission5",
    "mission6", "getstart", "masterchk", "masterclearchk", "timeattackchk", "combochk", "starchk",
    "chobochk", "bestcombo", "adviewchk", "rankscore", "vantorscore", "adview"]

with open(tickets_path, "w") as out:
    for n in range(count + 60):
        number = 100000000 + n
        player = call("RegisterPlayFabUser", {
            "TitleId": "VANTOR", "Email": f"{number}x@bench.example", "Username": str(number),
            "Password": f"{number}#1A", "DisplayName": f"Bench {number}"})
        ticket = player["SessionTicket"]
        call("UpdatePlayerStatistics",
             {"Statistics": [{"StatisticName": "Vantor", "Value": (n * 7919) % 20000}]}, ticket)
        if n >= count:
            continue  # ranked only
        for start in range(0, len(keys), 10):
            call("UpdateUserData",
                 {"Data": {k: str((n + i) * 131 % 9000) for i, k in enumerate(keys[start:start + 10])}},
                 ticket)
        instance = None
        for _ in range(40):
            bought = call("PurchaseItem", {"CatalogVersion": "Magic", "ItemId": "magic1",
                                           "VirtualCurrency": "RB", "Price": 5}, ticket)
            instance = bought["Items"][0]["ItemInstanceId"]
        out.write(f"{ticket} {instance}\n")
