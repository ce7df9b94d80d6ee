#!/usr/bin/env bash
# Installs what tarvo needs on Debian 12 (only what is missing), then configures and builds one
# build directory. Used by run.sh and test.sh.
#   setup.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config git python3
    firebird3.0-server-core firebird3.0-utils firebird-dev libib-util libfbclient2
    libicu-dev libgtest-dev libbenchmark-dev libssl-dev
    clang libclang-rt-14-dev valgrind
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
cmake -S "$top" -B "$build" -G Ninja "$@" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
