#!/usr/bin/python3
"""Opens the layout editor's frames' stream as its page does and sends one message: a test's
check that the stream works where no browser runs (the Windows build under wine).

Usage: frame_stream_message.py URL TOKEN BODY_FILE ANSWER_FILE
  URL          the editor's address, http://127.0.0.1:PORT
  BODY_FILE    the message: a preview request's body
  ANSWER_FILE  written with the answer's bytes; the exit status is 0 for a binary answer (a
               frame), 1 for a text answer (a refusal), 2 when the stream did not open
"""
import base64
import os
import socket
import struct
import sys
import urllib.parse


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise ConnectionError("the editor closed the stream")
        data += chunk
    return data


def main():
    url, token, body_file, answer_file = sys.argv[1:5]
    address = urllib.parse.urlsplit(url)
    host = f"{address.hostname}:{address.port}"
    key = base64.b64encode(os.urandom(16)).decode()
    connection = socket.create_connection((address.hostname, address.port), timeout=60)
    connection.sendall((f"GET /api/frames HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                        f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                        f"Sec-WebSocket-Version: 13\r\nOrigin: {url}\r\n"
                        f"Sec-WebSocket-Protocol: velomark-frames, {token}\r\n\r\n").encode())
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = connection.recv(1)
        if not chunk:
            break
        head += chunk
    if not head.startswith(b"HTTP/1.1 101 "):
        sys.stderr.write("the stream did not open: " + head.decode("latin-1") + "\n")
        return 2
    with open(body_file, "rb") as file:
        payload = file.read()
    mask = os.urandom(4)
    masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
    length = (struct.pack("!B", 0x80 | len(payload)) if len(payload) < 126
              else struct.pack("!BH", 0x80 | 126, len(payload)) if len(payload) < 65536
              else struct.pack("!BQ", 0x80 | 127, len(payload)))
    connection.sendall(b"\x81" + length + mask + masked)
    # The answer's frames up to the last one (FIN), the first saying text or binary.
    answer = b""
    kind = None
    while True:
        first, second = read_exactly(connection, 2)
        size = second & 0x7F
        if size == 126:
            size = struct.unpack("!H", read_exactly(connection, 2))[0]
        elif size == 127:
            size = struct.unpack("!Q", read_exactly(connection, 8))[0]
        answer += read_exactly(connection, size)
        kind = kind or first & 0x0F
        if first & 0x80:
            break
    with open(answer_file, "wb") as file:
        file.write(answer)
    connection.close()
    return 0 if kind == 2 else 1


sys.exit(main())
