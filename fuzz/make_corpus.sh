#!/usr/bin/env bash
# Writes the seed corpus in fuzz/corpus/: tiny valid inputs of each kind
# and a few broken ones. Run once; the output is committed. Needs python3,
# ImageMagick's convert and a C compiler with libjpeg (for the arithmetic
# and restart-marker JPEGs that convert cannot write).
# Regression inputs (crash-*) in the corpus are kept.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
corpus=$here/corpus
for t in pack jpeg bmp wave level; do
  mkdir -p "$corpus/fuzz_$t"
  find "$corpus/fuzz_$t" -type f ! -name 'crash-*' -delete
done

# JPEG: baseline colour, 4:2:0, progressive, grey, CMYK (refused), tile size.
convert -size 8x8 gradient:red-blue -quality 50 "$tmp/ycc.jpg"
convert -size 16x16 gradient:yellow-green -sampling-factor 2x2 -quality 50 "$tmp/420.jpg"
convert -size 16x16 plasma:fractal -seed 1 -interlace JPEG -quality 40 "$tmp/progressive.jpg"
convert -size 8x8 gradient: -colorspace Gray -quality 50 "$tmp/grey.jpg"
convert -size 8x8 gradient:red-blue -colorspace CMYK -quality 50 "$tmp/cmyk.jpg"
convert -size 73x121 gradient:white-navy -quality 30 -strip "$tmp/tile.jpg"
cat > "$tmp/jpegs.c" <<'C'
#include <stdio.h>
#include <jpeglib.h>
/* out.jpg: 16x16 RGB; argv[2] "arith" for arithmetic coding, "restart" for
   a restart marker after every MCU, "rgb" for an Adobe RGB picture. */
int main(int argc, char** argv) {
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr e;
  FILE* f = fopen(argv[1], "wb");
  unsigned char row[16 * 3];
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = 16; c.image_height = 16; c.input_components = 3; c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 50, TRUE);
  if (argv[2][0] == 'a') c.arith_code = TRUE;
  if (argv[2][0] == 'r' && argv[2][1] == 'e') c.restart_in_rows = 1;
  if (argv[2][0] == 'r' && argv[2][1] == 'g') jpeg_set_colorspace(&c, JCS_RGB);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < 16) {
    for (int x = 0; x < 16; ++x) {
      row[3 * x] = (unsigned char)(x * 16);
      row[3 * x + 1] = (unsigned char)(c.next_scanline * 16);
      row[3 * x + 2] = 128;
    }
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return fclose(f) != 0;
}
C
cc -o "$tmp/jpegs" "$tmp/jpegs.c" -ljpeg
for kind in arith restart rgb; do "$tmp/jpegs" "$tmp/$kind.jpg" "$kind"; done
mv "$tmp/rgb.jpg" "$tmp/adobe-rgb.jpg"

python3 - "$tmp" "$corpus" <<'PY'
import io, os, struct, sys, wave, zipfile

tmp, corpus = sys.argv[1], sys.argv[2]
def put(target, name, data):
    with open(os.path.join(corpus, target, name), "wb") as f:
        f.write(data)
def jpeg(name):
    return open(os.path.join(tmp, name + ".jpg"), "rb").read()

jpegs = {n: jpeg(n) for n in ["ycc", "420", "progressive", "grey", "cmyk", "tile",
                              "arith", "restart", "adobe-rgb"]}
for n, data in jpegs.items():
    put("fuzz_jpeg", n + ".jpg", data)
put("fuzz_jpeg", "broken-cut.jpg", jpegs["ycc"][: len(jpegs["ycc"]) // 2])
sof = b"\xff\xc0\x00\x11\x08\x00\x08\x00\x08"
assert sof in jpegs["ycc"]
put("fuzz_jpeg", "broken-huge.jpg",  # a header claiming 65000 x 65000
    jpegs["ycc"].replace(sof, b"\xff\xc0\x00\x11\x08\xfd\xe8\xfd\xe8"))

# BMP, written by hand so each header form is exact.
def bmp(width, height, bits, pixels, palette=b"", compression=0, info=40, masks=b""):
    if info == 12:
        header = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", info, width, height, 1, bits, compression,
                             len(pixels), 2835, 2835, len(palette) // 4 if info != 12 else 0, 0)
        header += masks
        header += b"\0" * (info - len(header))
    offset = 14 + len(header) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + palette + pixels

def rows(width, height, bits, pixel):
    stride = (width * bits + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = b"".join(pixel(x, y) for x in range(width))
        out += row + b"\0" * (stride - len(row))
    return out

# A background: a key-coloured frame around a picture, as the game's are.
key = lambda x, y: x < 2 or y < 2 or x > 9 or y > 5
bmp24 = bmp(12, 8, 24, rows(12, 8, 24, lambda x, y: b"\xff\x00\xff" if key(x, y) else bytes([x * 20, y * 30, 90])))
pal = b"".join(bytes([i * 60, 255 - i * 60, i * 30, 0]) for i in range(4))
bmp8 = bmp(12, 8, 8, rows(12, 8, 8, lambda x, y: bytes([0 if key(x, y) else 1 + (x + y) % 3])), pal)
bmp32 = bmp(8, -6, 32, rows(8, 6, 32, lambda x, y: bytes([0, 0, 0, 0]) if x % 3 == 0 else bytes([x * 30, y * 40, 200, 255])),
            compression=3, masks=struct.pack("<III", 0xff0000, 0xff00, 0xff))
bmp1 = bmp(9, 6, 1, b"".join(bytes([0b10101010 if y % 2 else 0b01010101, 0x80, 0, 0]) for y in range(6)),
           b"\0\0\0\0\xff\xff\xff\0")
bmp16 = bmp(6, 5, 16, rows(6, 5, 16, lambda x, y: struct.pack("<H", (x << 10) | (y << 5) | 7)))
os2 = bmp(6, 5, 24, rows(6, 5, 24, lambda x, y: bytes([x * 40, y * 50, 7])), info=12)
rle8 = bmp(8, 6, 8, b"\x08\x01\x00\x00" + b"\x04\x02\x04\x03\x00\x00" + b"\x00\x02\x02\x01" +
           b"\x03\x00\x05\x01\x00\x00" + b"\x00\x03\x03\x01\x02\x03\x00" + b"\x00\x01",
           pal, compression=1)
rle4 = bmp(8, 4, 4, b"\x08\x12\x00\x00\x04\x30\x04\x21\x00\x00\x00\x04\x12\x34\x00\x00\x00\x01",
           pal, compression=2)
for name, data in [("rgb24.bmp", bmp24), ("pal8.bmp", bmp8), ("bitfields32-topdown.bmp", bmp32),
                   ("mono.bmp", bmp1), ("rgb16.bmp", bmp16), ("os2.bmp", os2),
                   ("rle8.bmp", rle8), ("rle4.bmp", rle4)]:
    put("fuzz_bmp", name, data)
put("fuzz_bmp", "broken-cut.bmp", bmp24[:-20])
put("fuzz_bmp", "broken-huge.bmp", bmp24[:18] + struct.pack("<ii", 60000, 60000) + bmp24[26:])

# WAVE: plain PCM in a few forms, extra chunks, and broken ones.
def pcm(channels, width, rate, frames):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
        w.writeframes(bytes((i * 37) & 0xff for i in range(frames * channels * width)))
    return buf.getvalue()
def riff(*chunks):
    body = b"WAVE" + b"".join(cid + struct.pack("<I", len(d)) + d + (b"\0" if len(d) % 2 else b"")
                              for cid, d in chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body
def fmt(tag, channels, rate, bits, align, extra=b""):
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
waves = {
    "pcm8-mono.wav": pcm(1, 1, 8000, 40),
    "pcm16-stereo.wav": pcm(2, 2, 22050, 20),
    "float32.wav": riff((b"fmt ", fmt(3, 1, 11025, 32, 4)), (b"data", struct.pack("<4f", 0, .5, -.5, 1))),
    "ima-adpcm.wav": riff((b"fmt ", fmt(0x11, 1, 8000, 4, 36, struct.pack("<HH", 2, 65))),
                          (b"fact", struct.pack("<I", 65)), (b"data", b"\x10\x00\x20\x00" + bytes(range(32)))),
    "ms-adpcm.wav": riff((b"fmt ", fmt(2, 1, 8000, 4, 32, struct.pack("<HHH", 32, 52, 7) +
                          struct.pack("<14h", 256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232))),
                         (b"data", b"\x00" + struct.pack("<hhh", 16, 0, 0) + bytes(range(25)))),
    "alaw-list.wav": riff((b"fmt ", fmt(6, 1, 8000, 8, 1, b"\0\0")), (b"LIST", b"INFOISFT\x03\x00\x00\x00ab\0\0"),
                          (b"data", bytes(range(0, 255, 9)))),
    # 19713 channels at 7 MHz: SDL's resampler padding overflows an int.
    "music-rate-overflow.wav": riff((b"fmt ", fmt(3, 19713, 7041620, 32, 4)),
                                    (b"data", struct.pack("<4f", 0, .5, -.5, 1))),
    "broken-cut.wav": pcm(1, 2, 8000, 30)[:50],
    "broken-not-riff.wav": b"RIFX" + pcm(1, 1, 8000, 8)[4:],
}
# AIFF: SDL_mixer reads it with the same code when it is the music.
comm = struct.pack(">hIh", 1, 8, 8) + b"\x40\x0b\xfa\x00\x00\x00\x00\x00\x00\x00"  # 8000 Hz
ssnd = struct.pack(">II", 0, 0) + bytes(range(0, 64, 8))
body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
waves["aiff-mono.aiff"] = b"FORM" + struct.pack(">I", len(body)) + body
for name, data in waves.items():
    put("fuzz_wave", name, data)

for name, text in [("false", b"false"), ("true", b"true"), ("crlf", b"false\r\n"),
                   ("lone-cr", b"fa\rlse"), ("ctrl-z", b"false\x1atrue"), ("nul", b"fal\0se"),
                   ("long", b"x" * 70 + b"\n"), ("empty", b""),
                   ("flood-false", b"\xff\x05false"), ("flood-cut", b"\xff\x03false"),
                   ("flood-crlf", b"\xff\x01\r\ntrue")]:
    put("fuzz_level", name, text)

# Packs: every resource the game reads, tiny; a mixed-case one with deflate
# and a missing sound; a truncated one and one with a bad checksum.
faces = ["R00%d" % i for i in range(1, 19)] + ["rub"]
pics = [jpegs[k] for k in ["ycc", "grey", "420", "progressive", "restart", "arith", "adobe-rgb"]]
def pack(entries, method=zipfile.ZIP_STORED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data, method)
    return buf.getvalue()
full = ([("RCDATA/" + f, pics[i % len(pics)]) for i, f in enumerate(faces)] +
        [("BITMAP/backfon1", bmp24), ("BITMAP/backfon2", bmp8)] +
        [("WAVE/rotate", waves["pcm8-mono.wav"]), ("WAVE/strik", waves["pcm16-stereo.wav"]),
         ("WAVE/kare", waves["ima-adpcm.wav"])])
put("fuzz_pack", "full.zip", pack(full))
mixed = [(n.upper() if i % 2 else n.lower(), d) for i, (n, d) in enumerate(full[:-1])]
put("fuzz_pack", "mixed-case-deflate.zip", pack(mixed + [("BITMAP/backfon1", rle8)], zipfile.ZIP_DEFLATED))
small = pack([("RCDATA/R001", pics[0]), ("BITMAP/backfon2", bmp32), ("WAVE/kare", waves["float32.wav"])],
             zipfile.ZIP_DEFLATED)
put("fuzz_pack", "broken-cut.zip", small[: len(small) * 2 // 3])
bad = bytearray(pack([("RCDATA/R001", pics[0]), ("WAVE/rotate", waves["pcm8-mono.wav"])]))
bad[60] ^= 0xff  # inside R001's data
put("fuzz_pack", "broken-checksum.zip", bytes(bad))
put("fuzz_pack", "broken-bad-riff.zip", pack([("WAVE/rotate", waves["broken-not-riff.wav"]),
                                              ("BITMAP/backfon1", bmp24[:-20])]))
PY
du -sb "$corpus"; find "$corpus" -type f | wc -l
