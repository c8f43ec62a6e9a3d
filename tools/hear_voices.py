#!/usr/bin/env python3
"""Plays every announcer line of the built sound archive to a speech
recogniser (pocketsphinx with its US English model) and prints what it
heard: once limited to the game's own phrases, once with no list at all.
A player who cannot see the screen must still know what the announcer
called. Each line is resampled to the model's 16 kHz and brought to the
level speech tests use before it is heard.

    hear_voices.py SOUND_QPK SPEECH_TXT [--report-only]

SPEECH_TXT is the announcer's line list (assets/speech.txt); its texts are
the phrases. Exits 1 when, with the list, any line is heard as another
phrase, or when, without a list, fewer than MIN_WHOLE of the lines are
heard whole (all their words, in order, nothing between them).
"""
import io
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RECOGNISER = "pocketsphinx_continuous"
MODEL_RATE = 16000   # the US English model was trained on 16 kHz speech
MIN_WHOLE = 5        # of six lines, heard whole without a list
SPEECH_LEVEL_DB = -26.0  # active speech level of speech-test recordings


def archive_members(path):
    """The members of one of the game's .qpk archives: name -> bytes."""
    with open(path, "rb") as f:
        data = f.read()
    count, total, _key = struct.unpack_from("<hii", data, 0)
    if count < 0 or total != len(data):
        raise ValueError(f"{path}: not a complete archive")
    members = {}
    for i in range(count):
        length, position, raw = struct.unpack_from("<ii64s", data, 10 + 72 * i)
        name = raw.split(b"\0")[0].decode("latin-1")
        members[name] = data[position - 1:position - 1 + length]
    return members


def announcer_lines(path):
    """FILE | VOICE | PACE | PITCH | TEXT lines -> [(file, phrase)]."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [p.strip() for p in line.split("|")]
            words = re.sub(r"[^a-z' ]", " ", fields[-1].lower()).split()
            lines.append((fields[0], " ".join(words)))
    return lines


def read_wave(data):
    # The web page's archive carries its lines as Ogg Vorbis under the same names.
    if data[:4] == b"OggS":
        data = subprocess.run(["oggdec", "-Q", "-o", "-", "-"], input=data, capture_output=True, check=True).stdout
    with wave.open(io.BytesIO(data)) as w:
        if w.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        channels, rate = w.getnchannels(), w.getframerate()
        frames = w.readframes(w.getnframes())
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    if channels > 1:
        samples = [sum(samples[i:i + channels]) / channels for i in range(0, len(samples), channels)]
    return rate, samples


def resample(samples, rate_in, rate_out, half_taps=24):
    """Windowed-sinc resampling, one precomputed kernel per output phase."""
    if rate_in == rate_out:
        return list(samples)
    g = math.gcd(rate_in, rate_out)
    up, down = rate_out // g, rate_in // g
    cut = min(1.0, rate_out / rate_in) * 0.94
    kernels = []
    for phase in range(up):
        frac = phase / up
        k = []
        for i in range(-half_taps + 1, half_taps + 1):
            d = frac - i
            a = math.pi * d
            s = cut if d == 0 else math.sin(cut * a) / a
            k.append(s * (0.5 + 0.5 * math.cos(math.pi * d / half_taps)))
        kernels.append(k)
    padded = [0.0] * half_taps + list(samples) + [0.0] * (half_taps + 1)
    out = []
    for j in range(len(samples) * up // down):
        whole, phase = divmod(j * down, up)
        k = kernels[phase]
        base = whole + 1
        out.append(sum(x * h for x, h in zip(padded[base:base + 2 * half_taps], k)))
    return out


def to_speech_level(samples, level_db=SPEECH_LEVEL_DB):
    """Scales a line so that its speech (the 10 ms frames no more than 30 dB
    under the loudest) stands at `level_db` below full scale. The recogniser
    expects a microphone's level; the game's mix level is another matter, so
    each line is heard at the level speech tests use, as a listener would
    turn the volume to suit."""
    frame = MODEL_RATE // 100
    energies = [sum(v * v for v in samples[i:i + frame]) / frame for i in range(0, len(samples) - frame + 1, frame)]
    loudest = max(energies, default=0)
    if loudest <= 0:
        return list(samples)
    active = [e for e in energies if e >= loudest * 1e-3]
    level = 10 * math.log10(sum(active) / len(active) / 32768 ** 2)
    gain = 10 ** ((level_db - level) / 20)
    return [v * gain for v in samples]


def write_wave(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack(f"<{len(samples)}h", *[max(-32768, min(32767, round(v))) for v in samples]))


def hear(path, grammar=None):
    cmd = [RECOGNISER, "-infile", path, "-logfn", os.devnull]
    if grammar:
        cmd += ["-jsgf", grammar]
    run = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"{RECOGNISER} failed on {path}: {run.stderr.strip()}")
    return " ".join(run.stdout.split())


def heard_whole(phrase, heard):
    return f" {phrase} " in f" {heard} "


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    report_only = "--report-only" in argv
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if shutil.which(RECOGNISER) is None:
        print(f"{RECOGNISER} is missing: install pocketsphinx and pocketsphinx-en-us (scripts/setup.sh does)",
              file=sys.stderr)
        return 1
    members = archive_members(args[0])
    lines = announcer_lines(args[1])
    if not lines:
        print(f"{args[1]}: no announcer lines", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="hear-voices-") as work:
        grammar = os.path.join(work, "phrases.jsgf")
        with open(grammar, "w", encoding="utf-8") as g:
            alternatives = " | ".join(sorted({p for _f, p in lines}))
            g.write(f"#JSGF V1.0;\ngrammar announcer;\npublic <line> = {alternatives};\n")
        right = whole = stored_whole = 0
        print(f"{'wave':<15} {'phrase':<13} {'with the list':<22} without a list")
        for name, phrase in lines:
            if name not in members:
                print(f"{name}: not in {args[0]}", file=sys.stderr)
                return 1
            rate, samples = read_wave(members[name])
            path, stored = os.path.join(work, name), os.path.join(work, "stored-" + name)
            at_model_rate = resample(samples, rate, MODEL_RATE)
            write_wave(path, MODEL_RATE, to_speech_level(at_model_rate))
            write_wave(stored, MODEL_RATE, at_model_rate)
            listed, free = hear(path, grammar), hear(path)
            stored_whole += heard_whole(phrase, hear(stored))
            right += listed == phrase
            whole += heard_whole(phrase, free)
            mark = lambda ok: "" if ok else " (wrong)"
            print(f"{name:<15} {phrase:<13} {listed + mark(listed == phrase):<22} "
                  f"{free + mark(heard_whole(phrase, free))}")
    print(f"with the list: {right} of {len(lines)} right; without a list: {whole} of {len(lines)} whole")
    print(f"(for comparison, at the archive's own level without a list: {stored_whole} of {len(lines)} whole)")
    passed = right == len(lines) and whole >= min(MIN_WHOLE, len(lines))
    return 0 if passed or report_only else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
