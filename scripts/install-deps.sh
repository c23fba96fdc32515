#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any further packages named as arguments;
# quiet and quick when they are there.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev libssl-dev libfreetype-dev libfontconfig1-dev fonts-dejavu-core libcurl4-openssl-dev
          libpugixml-dev libxml2-utils iproute2 python3 gsoap libgsoap-dev python3-impacket
          python3-cryptography "$@")
# One query for all of them: each installed package prints its name.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null | awk '$1 == "ii" {print $2}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "${p%%:*}" <<<"$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
