#!/bin/sh
# ImageMagick's pictures as an author makes them: its GIF89a (extension blocks before the
# image), an interlaced GIF with a transparent colour and a PNG with an alpha channel. zvgif
# turns each into a GIF87a that the magazine's decoder draws without a problem, every colour of
# the palette kept exactly and transparency black.
set -u
zvgif=$1 gif2png=$2 probe=$3
fail() { echo "FAIL: $*"; exit 1; }
# Debian's ImageMagick, not whatever else answers to "convert".
im=$(command -v convert-im6.q16 || command -v magick) || fail "ImageMagick is not installed (scripts/install-deps.sh)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

# The left half in EGA yellow (palette entry 14, 63 63 21 on the VGA), the right half
# transparent where the format allows it, light red (255 85 85, entry 12) where not.
"$im" -size 20x10 'xc:rgb(255,255,85)' \( -size 20x10 xc:none \) +append -define png:color-type=6 alpha.png
"$im" -size 20x10 'xc:rgb(255,255,85)' \( -size 20x10 xc:none \) +append -interlace GIF interlaced.gif
"$im" -size 20x10 'xc:rgb(255,255,85)' \( -size 20x10 'xc:rgb(255,85,85)' \) +append plain.gif
[ "$(head -c 6 plain.gif)" = "GIF89a" ] || fail "ImageMagick wrote $(head -c 6 plain.gif), not the GIF89a it is known for"
"$gif2png" plain.gif drawn.png >/dev/null && fail "the decoder drew ImageMagick's GIF89a without a problem"

for f in alpha.png interlaced.gif plain.gif; do
  "$zvgif" "$f" "$f.zv.gif" >/dev/null || fail "zvgif $f"
  [ "$(head -c 6 "$f.zv.gif")" = "GIF87a" ] || fail "$f.zv.gif is not a GIF87a"
  "$gif2png" "$f.zv.gif" "$f.png" >/dev/null || fail "the decoder has a problem with $f.zv.gif"
  [ "$("$probe" "$f.png" 5 5)" = "255 255 85" ] || fail "$f: yellow became $("$probe" "$f.png" 5 5)"
  right=$("$probe" "$f.png" 35 2)
  case $f in
    plain.gif) [ "$right" = "255 85 85" ] || fail "$f: light red became $right" ;;
    *) [ "$right" = "0 0 0" ] || fail "$f: transparency became $right" ;;
  esac
done

# Too wide for the decoder's row: refused with what to do.
"$im" -size 802x2 xc:white wide.png
"$zvgif" wide.png wide.gif 2>err.txt && fail "zvgif took a picture 802 pixels wide"
grep -q "up to 801 pixels wide" err.txt || fail "zvgif on 802 pixels: $(cat err.txt)"
[ ! -e wide.gif ] || fail "zvgif wrote wide.gif"
echo "ok: ImageMagick's GIF89a, interlaced GIF and PNG with alpha drawn as they look"
