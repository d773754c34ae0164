#!/usr/bin/env python3
"""Holds N slow connections open against a server: each sends the start of a request and then
one header line every few seconds, never finishing it (the "slowloris" pattern). A connection
the server drops is opened again at once, so N stay open, or in the making, all the time.

    slow_clients.py HOST PORT COUNT SECONDS [--source-addresses K]

With --source-addresses K the connections come from 127.0.0.2 ... 127.0.0.(K+1), spread evenly,
so a per-address cap sees K addresses. Prints how many connections the server dropped.
"""
import asyncio
import sys

host, port, count, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
sources = 0
if "--source-addresses" in sys.argv:
    sources = int(sys.argv[sys.argv.index("--source-addresses") + 1])
dropped = 0


async def one(index, deadline):
    global dropped
    loop = asyncio.get_running_loop()
    while loop.time() < deadline:
        local = (f"127.0.0.{2 + index % sources}", 0) if sources else None
        try:
            reader, writer = await asyncio.open_connection(host, port, local_addr=local)
            writer.write(b"POST /Client/GetUserData HTTP/1.1\r\nHost: bench\r\n")
            await writer.drain()
            line = 0
            while loop.time() < deadline:
                await asyncio.sleep(2)
                writer.write(b"X-Slow-%d: 1\r\n" % line)
                await writer.drain()
                line += 1
                if reader.at_eof():
                    raise ConnectionError("closed")
            writer.close()
        except (OSError, ConnectionError):
            dropped += 1
            await asyncio.sleep(0.05)


async def main():
    deadline = asyncio.get_running_loop().time() + seconds
    await asyncio.gather(*(one(i, deadline) for i in range(count)))


asyncio.run(main())
print(f"slow clients: {count} held for {seconds:.0f} s, {dropped} dropped by the server")
