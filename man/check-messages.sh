#!/usr/bin/env bash
# Checks that the manual page says every message word for word, as mandoc
# and groff render it: a macro name at the start of a quoted message (mdoc
# takes a leading "No" for its macro and drops the word) or any other lost
# or changed word makes the check fail.
#
#   man/check-messages.sh [-m PAGE] [LIST ...]
#
# PAGE is man/d88cut.1 unless given. Each LIST is a plain text file of one
# message per line, as the reader finds it in the rendered page: the parts
# that vary are written as the page writes them (NAME, IMAGE, REASON, N
# and so on). Empty lines are skipped. The tool's own list comes from the
# program d88cut_messages of a build (build/driver/d88cut_messages), which
# prints every message the tool can print; man/reasons.txt holds the
# system's reasons that the page quotes. Without a LIST: man/reasons.txt.
#
# The page is rendered three times: mandoc -Tascii, mandoc -Tutf8 and
# groff -mandoc -Tutf8, each at the usual width and passed through col -b.
# The lines are then joined (a line that ends in a hyphen without a space),
# runs of white space made one space, and typographic quotes, hyphens and
# minus signs made plain ASCII; the messages are normalised alike. A
# message with characters beyond ASCII is looked for in the two UTF-8
# renderings only, since ASCII output cannot hold it. groff is told not to
# hyphenate, so that every hyphen at a line's end is one of the text's own;
# mandoc never hyphenates.
#
# Needs mandoc, groff and col (bsdextrautils). Exit status 0 when every
# message was found in every rendering, 1 when one was not, 2 on misuse.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)

page=$here/d88cut.1
if [ "${1:-}" = -m ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [-m PAGE] [LIST ...]" >&2; exit 2; }
  page=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  set -- "$here/reasons.txt"
fi
for tool in mandoc groff col; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 2; }
done
for file in "$page" "$@"; do
  [ -r "$file" ] || { echo "$0: cannot read $file" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The typographic forms that renderers give plain characters, made plain:
# no-break space, hyphen, non-breaking hyphen, en dash, minus sign, single
# and double quotation marks, grave accent.
plain() {
  sed -e 's/\xc2\xa0/ /g' \
      -e 's/\xe2\x80\x90/-/g; s/\xe2\x80\x91/-/g; s/\xe2\x80\x93/-/g; s/\xe2\x88\x92/-/g' \
      -e "s/\xe2\x80\x98/'/g; s/\xe2\x80\x99/'/g; s/\`/'/g" \
      -e 's/\xe2\x80\x9c/"/g; s/\xe2\x80\x9d/"/g'
}

# One line of text: the lines joined, white space made single spaces.
joined() {
  awk '
    { sub(/^[ \t]+/, ""); sub(/[ \t]+$/, "") }
    $0 == "" { next }
    { text = text (text == "" || text ~ /-$/ ? "" : " ") $0 }
    END { gsub(/[ \t]+/, " ", text); print text }'
}

# groff: no hyphenation, by the register of groff 1.23 and, for groff
# 1.22's mdoc, which sets its own flags when it loads, by resetting them
# after the page's .Dd.
sed '/^\.Dd/a .nr doc-hyphen-flags 0' "$page" >"$work/page.groff"

mandoc -Tascii "$page" | col -b | plain | joined >"$work/mandoc-ascii"
mandoc -Tutf8 "$page" | col -b | plain | joined >"$work/mandoc-utf8"
groff -mandoc -Tutf8 -P-c -rHY=0 "$work/page.groff" | col -b | plain | joined >"$work/groff-utf8"

checked=0
missing=0
for list in "$@"; do
  while IFS= read -r message || [ -n "$message" ]; do
    message=${message%$'\r'}
    [ -n "$message" ] || continue
    wanted=$(printf '%s\n' "$message" | plain | joined)
    renderings="mandoc-utf8 groff-utf8"
    if LC_ALL=C grep -q '^[ -~]*$' <<<"$wanted"; then
      renderings="mandoc-ascii $renderings"
    fi
    for rendering in $renderings; do
      if ! grep -qF -e "$wanted" "$work/$rendering"; then
        printf '%s: not in the page as %s renders it: %s\n' "${list##*/}" "$rendering" "$message" >&2
        missing=$((missing + 1))
      fi
    done
    checked=$((checked + 1))
  done <"$list"
done

if [ "$missing" -ne 0 ]; then
  echo "$missing of the checks of $checked messages failed: the page does not say them word for word" >&2
  exit 1
fi
echo "all $checked messages are in ${page##*/} word for word, as mandoc (ASCII, UTF-8) and groff (UTF-8) render it"
