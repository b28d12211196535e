"""PNG files for the content scripts: writing 8-bit RGB or RGBA images, and reading back the
files this module wrote (unfiltered rows), so a script's --check can compare pixels rather than
bytes that another zlib would pack differently."""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def encode(rows):
    """Rows of equal length, each a list of (r, g, b) or (r, g, b, a) tuples, as PNG bytes."""
    height, width = len(rows), len(rows[0])
    channels = len(rows[0][0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def pixels(data):
    """(width, height, channels, raw pixel bytes) of a PNG that encode() wrote, or None."""
    if not data.startswith(SIGNATURE):
        return None
    at, header, idat = len(SIGNATURE), None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if header is None or header[2] != 8 or header[3] not in (2, 6):
        return None
    width, height, channels = header[0], header[1], 3 if header[3] == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels + 1
    if len(raw) != stride * height or any(raw[y * stride] != 0 for y in range(height)):
        return None
    return width, height, channels, b"".join(raw[y * stride + 1:(y + 1) * stride]
                                             for y in range(height))
