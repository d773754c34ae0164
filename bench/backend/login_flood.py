#!/usr/bin/env python3
"""A login flood from many client addresses while one normal player reads its inventory.

    login_flood.py HOST PORT [--addresses 400] [--per-address 40] [--connections 4]
                   [--seconds 20]

Each address 127.0.0.(2+i) (and on into 127.0.1.x, ...) registers an account of its own, then
logs in to it with the right password `--per-address` times (the shipped PerAddress burst, so
every attempt is within the title's limits) over `--connections` keep-alive connections. A
429 (hashing queue full) is tried again after its Retry-After, as the game does. Meanwhile one
player on 127.0.0.1 calls GetUserInventory in a loop; its latency is what is measured.
Prints the reads' p50, p99 and max in ms and the logins' outcomes.
"""
import asyncio
import http.client
import json
import multiprocessing
import sys
import time

host, port = sys.argv[1], int(sys.argv[2])


def option(name, default):
    return type(default)(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else default


addresses = option("--addresses", 400)
per_address = option("--per-address", 40)
connections = option("--connections", 4)
seconds = option("--seconds", 20.0)


def address(i):
    n = i + 2
    return f"127.0.{n // 250}.{n % 250 + 1}" if n >= 250 else f"127.0.0.{n}"


class Connection:
    def __init__(self, source):
        self.source = source
        self.reader = self.writer = None

    async def call(self, name, body, ticket=None):
        if self.writer is None:
            self.reader, self.writer = await asyncio.open_connection(
                host, port, local_addr=(self.source, 0))
        data = json.dumps(body).encode()
        head = f"POST /Client/{name} HTTP/1.1\r\nHost: bench\r\nContent-Length: {len(data)}\r\n"
        if ticket:
            head += f"X-Authorization: {ticket}\r\n"
        self.writer.write(head.encode() + b"\r\n" + data)
        status_line = await self.reader.readline()
        status = int(status_line.split()[1])
        length, retry = 0, 0
        while True:
            line = (await self.reader.readline()).decode().strip()
            if not line:
                break
            key, _, value = line.partition(":")
            if key.lower() == "content-length":
                length = int(value)
            elif key.lower() == "retry-after":
                retry = int(value)
        reply = json.loads(await self.reader.readexactly(length))
        return status, retry, reply


async def registered(source, name):
    connection = Connection(source)
    while True:
        status, retry, reply = await connection.call("RegisterPlayFabUser", {
            "TitleId": "VANTOR", "Email": f"{name}@flood.example", "Username": name,
            "Password": f"secret-{name}"})
        if status == 200:
            return reply["data"]["SessionTicket"]
        if status != 429:
            sys.exit(f"registration failed: {reply}")
        await asyncio.sleep(retry or 1)


outcomes = {}


async def flood_address(i, deadline):
    name = f"flood{i}"
    left = [per_address]

    async def one_connection():
        connection = Connection(address(i))
        while left[0] > 0 and time.monotonic() < deadline:
            left[0] -= 1
            status, retry, reply = await connection.call("LoginWithEmailAddress", {
                "TitleId": "VANTOR", "Email": f"{name}@flood.example",
                "Password": f"secret-{name}"})
            outcomes[status] = outcomes.get(status, 0) + 1
            if status == 429:
                left[0] += 1  # refused before it was counted: the same attempt again
                await asyncio.sleep(retry or 1)

    await asyncio.gather(*(one_connection() for _ in range(connections)))


def read_loop(ticket, seconds, results):
    connection = http.client.HTTPConnection(host, port, source_address=("127.0.0.1", 0))
    headers = {"X-Authorization": ticket, "Content-Type": "application/json"}
    reads = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        began = time.monotonic()
        connection.request("POST", "/Client/GetUserInventory", "{}", headers)
        reply = connection.getresponse()
        body = reply.read()
        if reply.status != 200:
            sys.exit(f"read failed: {body}")
        reads.append((time.monotonic() - began) * 1000)
        time.sleep(0.025)  # under the player request rate of 50 a second
    results.put(reads)


async def main():
    print(f"registering {addresses} accounts, one per address", file=sys.stderr)
    reader_ticket = await registered("127.0.0.1", "reader")
    for start in range(0, addresses, 50):
        await asyncio.gather(*(registered(address(i), f"flood{i}")
                               for i in range(start, min(addresses, start + 50))))
    print(f"flood: {addresses} addresses x {per_address} logins, {connections} connections "
          f"each, for at most {seconds:.0f} s", file=sys.stderr)
    # The reader is a process of its own, so the flood's replies never delay its timing.
    results = multiprocessing.Queue()
    reader = multiprocessing.Process(target=read_loop, args=(reader_ticket, seconds, results))
    reader.start()
    deadline = time.monotonic() + seconds
    await asyncio.gather(*(flood_address(i, deadline) for i in range(addresses)))
    reads = results.get()
    reader.join()
    reads.sort()
    pick = lambda q: reads[min(len(reads) - 1, int(q * len(reads)))]
    print(f"reads under the flood: {len(reads)}, p50 {pick(0.5):.2f} ms, p99 {pick(0.99):.2f} ms, "
          f"max {reads[-1]:.2f} ms")
    print("logins: " + ", ".join(f"{count} x {status}" for status, count in sorted(outcomes.items())))


asyncio.run(main())
