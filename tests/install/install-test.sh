#!/usr/bin/env bash
# install-test.sh BUILD: installs the build into a temporary prefix and takes
# the tour there.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
"$(dirname "${BASH_SOURCE[0]}")/tour.sh" "$tmp/prefix" "$tmp/scratch"
