"""A peer on a WebSocket library that is not ours: foreign_peer.py PORT ROOM. It sends relayed messages back."""
import asyncio
import json
import struct
import sys

import websockets


async def main(port, room):
    async with websockets.connect(f"ws://127.0.0.1:{port}", max_size=None) as server:
        join = {"uuid": room, "peer": {"uuid": "foreign", "networkId": {"a": 1, "b": 2}}}
        request = struct.pack("<IIH", 0, 1, 1) + json.dumps({"type": "Join", "args": json.dumps(join)}).encode()
        await server.send(struct.pack("<i", len(request)) + request)
        await (await server.ping())
        async for frame in server:
            length, a, b, component = struct.unpack_from("<iIIH", frame)
            assert length == len(frame) - 4, "each frame must be one message"
            if frame.endswith(b"bye"):
                break
            if (a, b, component) != (1, 2, 1):
                await server.send(frame)
    print("closed with", server.close_code)


asyncio.run(main(*sys.argv[1:]))
