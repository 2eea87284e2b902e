#!/bin/sh
# SPDX-License-Identifier: BSD-2-Clause
# Makes the source release of a commit: d88cut-VERSION.tar.gz, unpacking to
# d88cut-VERSION/, with VERSION the project's version in that commit's
# CMakeLists.txt.
#
#   sh packaging/dist.sh [COMMIT [FOLDER]]
#
# COMMIT is HEAD unless named; the tarball is written into FOLDER, the
# current folder unless named. It holds the commit's files alone, as git
# stores them, whatever the clone's settings and work tree: the same
# commit gives the same bytes from any clone, at any time.
set -eu
commit=${1:-HEAD}
folder=${2:-.}
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
version=$(git -C "$root" show "$commit:CMakeLists.txt" | sed -n 's/^  VERSION \([0-9.]*\)$/\1/p')
if [ -z "$version" ]; then
  echo "dist.sh: no project version in $commit:CMakeLists.txt" >&2
  exit 1
fi
name=d88cut-$version
# Files 0644 and programs and folders 0755, each with the commit's time;
# line ends as committed; gzip without a name or time of its own.
git -C "$root" -c tar.umask=022 -c core.autocrlf=false -c core.eol=lf \
  archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$folder/$name.tar.gz.part"
mv "$folder/$name.tar.gz.part" "$folder/$name.tar.gz"
echo "$folder/$name.tar.gz"
