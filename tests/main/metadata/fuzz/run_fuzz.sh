#!/bin/sh
# Runs a metadata fuzz target (the reader's or the writer's) for a bounded time on seeds made
# here by ImageMagick and exiftool, and fails when the fuzzer leaves anything in TMPDIR.
# Usage: run_fuzz.sh <fuzzer> <seconds> [libFuzzer options, e.g. -fork=2]
set -eu
fuzzer=$1
seconds=$2
shift 2
# In memory where the system offers it: the writer's target syncs every file it writes, here.
work=$(mktemp -d -p "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
seeds="$work/seeds"
mkdir "$seeds"
cd "$work"

convert -size 16x12 xc:blue t.jpg
convert -size 24x16 xc:red "$seeds/exif.jpg"
exiftool -q -overwrite_original -XPTitle=T -XPKeywords="a;b" -DateTimeOriginal="2009:05:12 14:30:05" \
    -GPSLatitude=48.5 -GPSLatitudeRef=N -IPTC:Keywords=k -IPTC:Caption-Abstract=C -Comment=c \
    -XMP-dc:Title=X "-ThumbnailImage<=t.jpg" -InteropIndex=R98 "$seeds/exif.jpg"
cp "$seeds/exif.jpg" "$seeds/exif-ii.jpg"
exiftool -q -overwrite_original -ExifByteOrder=II "$seeds/exif-ii.jpg"
convert -size 8x8 xc:cyan -colorspace CMYK "$seeds/cmyk.jpg"
convert -size 8x8 xc:orange -interlace Plane "$seeds/progressive.jpg"
convert -size 8x8 xc:green -endian LSB -compress none "$seeds/lsb.tif"
convert -size 8x8 xc:green -endian MSB -compress none "$seeds/msb.tif"
exiftool -q -overwrite_original -XMP-dc:Subject=s -XMP-dc:Creator=c -Artist=a "$seeds/lsb.tif"
convert -size 8x8 xc:orange "$seeds/doc.psd"
exiftool -q -overwrite_original -IPTC:Keywords=p "$seeds/doc.psd"

# Hostile seeds: a directory loop, a count of 0x7FFFFFFF, an offset past the end, a negative
# Photoshop resource size. Each must end at once under the limits below.
python3 - "$seeds" <<'PY'
import struct, sys
out = sys.argv[1]
def write(name, data):
    open(out + "/" + name, "wb").write(data)
def entry(tag, kind, count, value):
    return struct.pack(">HHII", tag, kind, count, value)
header = b"MM\x00\x2a" + struct.pack(">I", 8)
write("loop.tif", header + struct.pack(">H", 2) + entry(0x8769, 4, 1, 8) + entry(0x0100, 4, 1, 5)
      + struct.pack(">I", 8))
write("count.tif", header + struct.pack(">H", 1) + entry(0x0111, 3, 0x7FFFFFFF, 8)
      + struct.pack(">I", 0))
write("offset.tif", header + struct.pack(">H", 1) + entry(0x010E, 2, 64, 0x7FFFFFF0)
      + struct.pack(">I", 0))
resources = b"Photoshop 3.0\x00" + b"8BIM\x04\x04\x00\x00" + struct.pack(">i", -16) + b"data"
# An IPTC stream with a record-1 dataset and an extended length; an ICC profile with a "desc"
# count past its element.
write("iptc.bin", b"\x1c\x02\x00\x00\x02\x00\x04" + b"\x1c\x01\x5a\x00\x03\x1b%G"
      + b"\x1c\x02\x19\x00\x02k1" + b"\x1c\x02\x78\x80\x04\x00\x00\x00\x02ab")
icc = bytearray(128)
icc[4:8] = b"lcms"; icc[8] = 2; icc[12:24] = b"mntrRGB XYZ "; icc[36:44] = b"acspAPPL"
desc = b"desc\x00\x00\x00\x00" + struct.pack(">I", 0x7FFFFFFF) + b"abc"
icc += struct.pack(">I", 1) + b"desc" + struct.pack(">II", 144, len(desc)) + desc
write("profile.icc", bytes(icc))
# ICC profiles in JPEG parts: one set of three parts, a set of one, and a part that arrives
# before its set; a profile whose three curves share one element.
def part(sequence, parts, data):
    body = b"ICC_PROFILE\x00" + bytes([sequence, parts]) + data
    return b"\xff\xe2" + struct.pack(">H", len(body) + 2) + body
curve = b"curv\x00\x00\x00\x00" + struct.pack(">I", 16) + bytes(range(32))
shared = bytearray(icc[:128])
shared += struct.pack(">I", 4)
at = 128 + 4 + 4 * 12
shared += b"desc" + struct.pack(">II", at, len(desc))
for trc in (b"rTRC", b"gTRC", b"bTRC"):
    shared += trc + struct.pack(">II", at + len(desc), len(curve))
shared += desc + curve
shared = bytes(shared)
third = len(shared) // 3
parts = (part(1, 3, shared[:third]) + part(2, 3, shared[third:2 * third])
         + part(3, 3, shared[2 * third:]) + part(1, 1, shared) + part(2, 2, shared[:40])
         + part(1, 2, shared[40:]))
write("icc-parts.jpg", b"\xff\xd8" + parts + b"\xff\xd9")
write("negative.jpg", b"\xff\xd8\xff\xed" + struct.pack(">H", len(resources) + 2) + resources
      + b"\xff\xd9")
PY

# A profile too large for one segment, which exiftool splits into three parts.
python3 - <<'PY'
import struct
size = 140000
icc = bytearray(size)
icc[0:4] = struct.pack(">I", size); icc[4:8] = b"lcms"; icc[8] = 2
icc[12:24] = b"mntrRGB XYZ "; icc[36:44] = b"acspAPPL"
icc[128:144] = struct.pack(">I", 1) + b"cprt" + struct.pack(">II", 144, 12)
icc[144:156] = b"text\x00\x00\x00\x00abc\x00"
open("large.icc", "wb").write(bytes(icc))
PY
convert -size 8x8 xc:white "$seeds/icc-large.jpg"
exiftool -q -overwrite_original "-ICC_Profile<=large.icc" "$seeds/icc-large.jpg"

# Allocations above the limit count as failures: a read must stay small. The length limit
# admits a picture of several ICC parts.
mkdir -p "$work/corpus"
status=0
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=128 \
    -max_len=262144 -print_final_stats=1 "$@" "$work/corpus" "$seeds" >"$work/log" 2>&1 ||
    status=$?
tail -n 30 "$work/log"
# What the target wrote for itself is gone, whichever way each of its processes ended.
left=$(find "$work" -mindepth 1 -maxdepth 1 -name 'skyloom-*' -print)
if [ -n "$left" ]; then
    echo "left in TMPDIR: $left"
    status=${status:-0}
    [ "$status" -ne 0 ] || status=1
fi
exit "${status:-0}"
