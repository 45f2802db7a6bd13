#!/usr/bin/env python3
"""The sample table's sounds beside the program: sound.ini with its switches and
one voice list per voice id, the voices in sound/男 and sound/女, and the files
the table plays by name (the click, won, lost, the five-second warning, the
background music).

Every sound has a pitch and length of its own (male voices low, female voices
high, each id a step apart), so a test can tell any two of them apart by their
bytes. The ".mp3" files are MPEG audio: encoded with the system's MP3 encoder
library when it is there, else silent frames of the sound's own length.

    table_sounds_art.py OUTDIR  ->  OUTDIR/sound.ini, OUTDIR/sound/...
    table_sounds_art.py --list  ->  the files, relative to OUTDIR
"""
import ctypes
import ctypes.util
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

RATE = 22050
MALE, FEMALE = '男', '女'
RANKS = ['2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K', 'A']


def voice_names():
    """Voice id -> the names of its files (the same in both folders)."""
    names = {0: ['pass1.wav', 'pass2.wav'], 1: ['first.wav'], 2: ['second.wav'],
             3: ['third.wav'], 4: ['partner_leads.wav']}
    for n, rank in enumerate(RANKS):
        names[5 + n] = ['single_%s.wav' % rank]
        names[20 + n] = ['pair_%s.wav' % rank]
    names.update({18: ['single_small_joker.wav'], 19: ['single_big_joker.wav'],
                  33: ['pair_small_jokers.wav'], 34: ['pair_big_jokers.wav'],
                  35: ['three_pairs.wav'], 36: ['triple.wav'], 37: ['two_triples.wav'],
                  38: ['full_house.wav'], 39: ['straight.wav'], 40: ['bomb.wav'],
                  41: ['straight_flush.wav'], 42: ['four_jokers.wav']})
    return names


# The files the table plays by name: (file, pitches in turn, seconds per note).
EFFECTS = [
    ('1.按钮音效1.wav', [1245], 0.05),
    ('3.胜利音效.mp3', [1047, 1319, 1568, 2093], 0.22),
    ('4.失败音效.mp3', [988, 880, 784, 659, 587], 0.24),
    ('5.倒计时剩余5秒抖动时的音效.mp3', [1661, 0, 1661, 0, 1661], 0.12),
    ('bgm.mp3', [523, 587, 659, 698, 784, 698, 659, 587] * 4, 0.3),
]


def note(freq, seconds):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * max(0.0, 1.0 - t / seconds)
        out.append(0.5 * env * math.sin(2 * math.pi * freq * t) if freq else 0.0)
    return out


def melody(freqs, seconds):
    out = []
    for f in freqs:
        out += note(f, seconds)
    return out


def voice(nid, female, index):
    # A rising pair of notes: the id sets the pitch, the gender the register.
    base = (520.0 if female else 160.0) + 6.0 * nid + 3.0 * index
    return note(base, 0.09) + note(base * 1.25, 0.07 + 0.001 * nid)


def pcm16(samples):
    return b''.join(struct.pack('<h', max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)


def lame_encode(samples):
    """MPEG layer III through the encoder library, or None without it."""
    name = ctypes.util.find_library('mp3lame') or 'libmp3lame.so.0'
    try:
        lib = ctypes.CDLL(name)
    except OSError:
        return None
    lib.lame_init.restype = ctypes.c_void_p
    gf = ctypes.c_void_p(lib.lame_init())
    if not gf:
        return None
    try:
        lib.lame_set_num_channels(gf, 1)
        lib.lame_set_in_samplerate(gf, RATE)
        lib.lame_set_mode(gf, 3)  # mono
        lib.lame_set_brate(gf, 48)
        lib.lame_set_bWriteVbrTag(gf, 0)
        if lib.lame_init_params(gf) < 0:
            return None
        pcm = pcm16(samples)
        n = len(pcm) // 2
        data = (ctypes.c_short * n).from_buffer_copy(pcm)
        size = n * 5 // 4 + 7200
        buf = (ctypes.c_ubyte * size)()
        got = lib.lame_encode_buffer(gf, data, data, n, buf, size)
        if got < 0:
            return None
        out = bytes(buf[:got])
        got = lib.lame_encode_flush(gf, buf, size)
        if got < 0:
            return None
        return out + bytes(buf[:got])
    finally:
        lib.lame_close(gf)


def silent_mpeg(seconds):
    """Silent MPEG-1 layer III frames (32 kbit/s, 32 kHz, mono): each header is
    followed by empty side information and zero main data, which decodes to
    silence; 1152 samples a frame."""
    header = bytes([0xFF, 0xFB, 0x18, 0xC0])
    frame = header + bytes(144 - len(header))
    return frame * max(1, int(round(seconds * 32000 / 1152)))


def mpeg(samples):
    data = lame_encode(samples)
    return data if data else silent_mpeg(len(samples) / RATE)


def ini_text(names):
    lines = ['[SET]', 'SOUND=1', 'GIF=1', 'MUSIC=1', '']
    for nid in sorted(names):
        files = ','.join(names[nid])
        lines += ['[%d]' % nid, 'MALE=' + files, 'FEMALE=' + files, '']
    return '\r\n'.join(lines).encode('gbk')


def outputs():
    names = voice_names()
    files = ['sound.ini'] + ['sound/' + f for f, _, _ in EFFECTS]
    for folder in (MALE, FEMALE):
        for nid in sorted(names):
            files += ['sound/%s/%s' % (folder, f) for f in names[nid]]
    return files


def main():
    out = sys.argv[1]
    names = voice_names()
    sound = os.path.join(out, 'sound')
    for folder, female in ((MALE, False), (FEMALE, True)):
        os.makedirs(os.path.join(sound, folder), exist_ok=True)
        for nid in sorted(names):
            for index, f in enumerate(names[nid]):
                artlib.write_file(os.path.join(sound, folder, f),
                                  artlib.wav_bytes(voice(nid, female, index), RATE))
    for f, freqs, seconds in EFFECTS:
        samples = melody(freqs, seconds)
        data = artlib.wav_bytes(samples, RATE) if f.endswith('.wav') else mpeg(samples)
        artlib.write_file(os.path.join(sound, f), data)
    artlib.write_file(os.path.join(out, 'sound.ini'), ini_text(names))


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == '--list':
        print(';'.join(outputs()))
    else:
        main()
