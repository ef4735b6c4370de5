#!/bin/sh
# Runs the metadata fuzz target for a bounded time on seeds made here by ImageMagick and
# exiftool. Usage: run_fuzz.sh <fuzzer> <seconds>
set -eu
fuzzer=$1
seconds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

# Allocations above the limit count as failures: a read must stay small.
mkdir -p "$work/corpus"
status=0
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=128 \
    -max_len=65536 -print_final_stats=1 "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?
tail -n 30 "$work/log"
exit "${status:-0}"
