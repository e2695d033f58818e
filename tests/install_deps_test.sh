#!/usr/bin/env bash
# scripts/install-deps against a dpkg that has only another architecture's
# copy of a package (the arm64 libraries of the cross build): the native one
# is missing and is installed. dpkg-query, dpkg, id and apt-get are stand-ins
# on the PATH, so that nothing is installed for real.
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat > "$fake/dpkg" <<'FAKE'
#!/bin/sh
echo amd64
FAKE
# Every package is installed for amd64, but libopenblas-serial-dev only for
# arm64, and nlohmann-json3-dev for all.
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
for last; do :; done
case $last in
  libopenblas-serial-dev) echo "install ok installed arm64" ;;
  libopenblas-serial-dev:arm64) echo "install ok installed" ;;
  libopenblas-serial-dev:*) exit 1 ;;
  nlohmann-json3-dev) echo "install ok installed all" ;;
  *:*) echo "install ok installed" ;;
  *) echo "install ok installed amd64" ;;
esac
FAKE
printf '#!/bin/sh\necho 0\n' > "$fake/id"
printf '#!/bin/sh\necho "apt-get $*" >> "%s/log"\n' "$fake" > "$fake/apt-get"
chmod +x "$fake"/*

PATH=$fake:$PATH "$script" nlohmann-json3-dev libopenblas-serial-dev:arm64 > "$fake/out"
grep -q 'Installing missing Debian packages: libopenblas-serial-dev$' "$fake/out" ||
  { echo "FAIL: the native libopenblas-serial-dev was not found missing:"; cat "$fake/out"; exit 1; }
grep -q 'apt-get install -y -q --no-install-recommends libopenblas-serial-dev$' "$fake/log" ||
  { echo "FAIL: apt-get was not asked for it:"; cat "$fake/log"; exit 1; }

# Nothing missing: apt-get is not called.
rm "$fake/log"
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
echo "install ok installed amd64"
FAKE
PATH=$fake:$PATH "$script" > "$fake/out"
[ ! -e "$fake/log" ] || { echo "FAIL: apt-get called with nothing missing"; exit 1; }

# A set of the list (@lab-tests) stands for its packages; an unknown set is refused.
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
for last; do :; done
case $last in
  strace) exit 1 ;;
  *) echo "install ok installed amd64" ;;
esac
FAKE
PATH=$fake:$PATH "$script" @lab-tests > "$fake/out"
grep -q 'apt-get install -y -q --no-install-recommends strace$' "$fake/log" ||
  { echo "FAIL: the set's missing package was not asked for:"; cat "$fake/out" "$fake/log"; exit 1; }
status=0
PATH=$fake:$PATH "$script" @no-such-set > "$fake/out" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q 'no set no-such-set' "$fake/out" ||
  { echo "FAIL: an unknown set was not refused (status $status):"; cat "$fake/out"; exit 1; }

# make lab installs the lab's and the charts' sets, none of the tests' (strace, bash-completion, pkgconf).
source=$(dirname "$(dirname "$script")")
env -u MAKEFLAGS -u MAKELEVEL make -n -s -C "$source" lab LAB=ON PRESET=release > "$fake/lab" 2>&1
grep -q 'scripts/install-deps @lab$' "$fake/lab" && grep -q 'scripts/install-deps @charts$' "$fake/lab" ||
  { echo "FAIL: make lab does not install the lab's and the charts' packages:"; cat "$fake/lab"; exit 1; }
! grep -q '@tests\|@lab-tests' "$fake/lab" || { echo "FAIL: make lab installs the tests' packages:"; cat "$fake/lab"; exit 1; }
