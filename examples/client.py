"""Creates a room on a room server and prints its join code: client.py HOST PORT"""
import json
import socket
import struct
import sys
import uuid


def request(stream, kind, args):
    payload = json.dumps({"type": kind, "args": json.dumps(args)}).encode()
    stream.write(struct.pack("<iIIH", 10 + len(payload), 0, 1, 1) + payload)
    stream.flush()


def answer(stream):
    length, _a, _b, _component = struct.unpack("<iIIH", stream.read(14))
    envelope = json.loads(stream.read(length - 10))
    return envelope["type"], json.loads(envelope["args"])


if len(sys.argv) != 3 or not sys.argv[2].isdigit():
    sys.exit("usage: python3 examples/client.py HOST PORT, for a room server's TCP address, such as 127.0.0.1 7420")
try:
    connection = socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=10)
except OSError as failure:
    sys.exit(f"Cannot reach a room server at {sys.argv[1]}:{sys.argv[2]}: {failure.strerror or failure}.")

with connection.makefile("rwb") as server:
    me = {"uuid": str(uuid.uuid4()), "networkId": {"a": 1, "b": 2}}
    request(server, "Join", {"name": "From Python", "publish": True, "peer": me})
    kind, args = answer(server)
    print(kind, args["room"]["joincode"])
