#!/usr/bin/env python3
"""Writes the web page's copy of a sound archive: every WAV member encoded
as Ogg Vorbis at a quality a listener cannot tell from the original, under
its own name and in its own place, so that the game's sound slots find
the same members; SDL_mixer tells the kind by the content. Other members
(the logo tune is an MP3 already) are copied as they are.

    web_sounds.py SOUND_QPK PAGE_SOUND_QPK
"""
import os
import struct
import subprocess
import sys
import tempfile

from hear_voices import archive_members

# oggenc's quality scale: 7 leaves the difference signal 30 dB and more
# under every sound, where the ear hears none of it.
QUALITY = 7
HEADER = struct.Struct("<hii")
ENTRY = struct.Struct("<ii64s")


def encode(wave_bytes, work):
    source, encoded = os.path.join(work, "in.wav"), os.path.join(work, "out.ogg")
    with open(source, "wb") as f:
        f.write(wave_bytes)
    # A fixed stream serial keeps the build's output the same from run to run.
    subprocess.run(["oggenc", "-Q", "-q", str(QUALITY), "--serial", "1", "-o", encoded, source], check=True)
    with open(encoded, "rb") as f:
        return f.read()


def write_archive(path, key, members):
    """The game's archive layout: header, entries, then the members in order."""
    start = HEADER.size + ENTRY.size * len(members)
    total = start + sum(len(b) for b in members.values())
    out = bytearray(HEADER.pack(len(members), total, key))
    position = start + 1
    for name, data in members.items():
        out += ENTRY.pack(len(data), position, name.encode("latin-1"))
        position += len(data)
    for data in members.values():
        out += data
    with open(path + ".part", "wb") as f:
        f.write(out)
    os.replace(path + ".part", path)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        _count, _total, key = HEADER.unpack_from(f.read(HEADER.size))
    members = archive_members(argv[1])
    with tempfile.TemporaryDirectory(prefix="web-sounds-") as work:
        for name, data in members.items():
            if data[:4] == b"RIFF" and data[8:12] == b"WAVE":
                members[name] = encode(data, work)
    write_archive(argv[2], key, members)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
