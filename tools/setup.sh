#!/usr/bin/env bash
# Installs every Debian package the project needs and the German locale the
# tests use. Idempotent: asks dpkg and locale first and touches apt only when
# something is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/packages.txt" | grep -v '^$')

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# The number-text tests run under de_DE.UTF-8, whose decimal comma is what
# they guard against.
need_locale=false
locale -a 2>/dev/null | grep -qx 'de_DE\.utf8' || need_locale=true

[[ ${#missing[@]} -eq 0 && $need_locale == false ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  wants=("${missing[@]}")
  [[ $need_locale == true ]] && wants+=("the locale de_DE.UTF-8")
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${wants[*]}" >&2; exit 1; }
  sudo="sudo"
fi

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || { echo "setup: apt-get update failed" >&2; exit 1; }
  if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    # Try one at a time so the message names the package that could not be had.
    for pkg in "${missing[@]}"; do
      $sudo apt-get install -y -qq --no-install-recommends "$pkg" >/dev/null \
        || { echo "setup: could not install the Debian package '$pkg'" >&2; exit 1; }
    done
  fi
fi

if [[ $need_locale == true ]]; then
  echo "setup: generating the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 \
    || { echo "setup: could not generate the locale de_DE.UTF-8" >&2; exit 1; }
fi
