"""A WebSocket server that is not ours. It echoes each message, unless the message's last word asks for a misdeed."""
import asyncio
import os

import websockets


async def serve(peer, *_):
    try:
        async for message in peer:
            if message.endswith(b"split"):
                await peer.send([message[i:i + 1] for i in range(len(message))])
            elif message.endswith(b"double"):
                await peer.send(message * 2)
            elif message.endswith(b"huge"):
                await peer.send(b"\xff\xff\xff\x7f")
            elif message.endswith(b"close"):
                await peer.close()
            elif message.endswith(b"die"):
                await peer.send(message[:-1])
                os._exit(0)
            else:
                print("got", message[-16:], flush=True)
                await peer.send(message)
    except websockets.ConnectionClosed:
        pass
    await peer.wait_closed()
    print("closed with", peer.close_code, peer.close_reason, flush=True)


async def main():
    async with websockets.serve(serve, "127.0.0.1", 0, max_size=None, max_queue=None) as server:
        print("port", server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()


asyncio.run(main())
