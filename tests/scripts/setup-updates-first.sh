#!/usr/bin/env bash
# scripts/setup on a system without package lists fetches them before its first install, and
# with lists goes straight to the install. apt-get, dpkg-query and id are stand-ins here.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/lists"
printf '#!/bin/sh\nexit 1\n' > "$tmp/bin/dpkg-query"  # nothing is installed
printf '#!/bin/sh\necho 0\n' > "$tmp/bin/id"          # as root
printf '#!/bin/sh\necho "$1" >> "%s/apt.log"\n' "$tmp" > "$tmp/bin/apt-get"
chmod +x "$tmp/bin/"*
setup() { PATH="$tmp/bin:$PATH" APT_LISTS_DIR="$tmp/lists" bash "$root/scripts/setup" > /dev/null; }

setup
calls=$(tr '\n' ' ' < "$tmp/apt.log")
[ "$calls" = "update install " ] || { echo "without lists, apt-get ran: $calls"; exit 1; }

: > "$tmp/apt.log"
touch "$tmp/lists/deb.debian.org_debian_dists_stable_main_binary-amd64_Packages"
setup
calls=$(tr '\n' ' ' < "$tmp/apt.log")
[ "$calls" = "install " ] || { echo "with lists, apt-get ran: $calls"; exit 1; }
echo "setup updates the package lists only when they are missing"
