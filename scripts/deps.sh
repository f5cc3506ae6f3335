#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the program need, when missing, and
# builds. Sourced by run.sh and test.sh. When everything is installed no package tool runs:
# what is installed is read from dpkg's own status file, so a start needs neither sudo nor
# the network.
quillon_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins libgl1-mesa-dev
  libsqlite3-dev sqlite3 libboost-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  # The translations: lupdate and lrelease, the CMake functions that run them, Qt's own
  # catalogues for its dialogs, and the locale sources the language tests build a German
  # locale from.
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n locales
  fonts-dejavu-core xvfb xauth
  poppler-utils  # pdftotext: the print tests read their printouts back
  clang-format   # Debian 12's is version 14: ./test.sh checks the sources' format with it
  clang-tidy     # version 14 too: ./test.sh runs .clang-tidy's checks over the sources
  # The desktop checks and the Debian package: validators, the MIME database and its readers,
  # the manual reader, the package tools.
  desktop-file-utils appstream libxml2-utils shared-mime-info xdg-utils libglib2.0-bin man-db
  dpkg-dev lintian
)

quillon_dpkg_status=${QUILLON_DPKG_STATUS:-/var/lib/dpkg/status}

# The names among the arguments that the status file does not show installed, one a line.
# A name must be a real package: a virtual name (one that other packages only provide) never
# shows up there, and would have everything installed again on every run.
quillon_missing_packages() {
  if [ ! -r "$quillon_dpkg_status" ]; then
    printf '%s\n' "$@"
    return
  fi
  awk -v wanted="$*" '
    BEGIN { n = split(wanted, names, " "); for (i = 1; i <= n; i++) missing[names[i]] = 1 }
    /^$/ { package = "" }
    /^Package: / { package = $2 }
    /^Status: / && $4 == "installed" { delete missing[package] }
    END { for (i = 1; i <= n; i++) if (names[i] in missing) print names[i] }
  ' "$quillon_dpkg_status"
}

quillon_install_deps() {
  local missing
  mapfile -t missing < <(quillon_missing_packages "${quillon_packages[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds a preset: every target, or only the targets named after it. QUILLON_BUILD_JOBS
# limits the parallel jobs on a machine shared with others (all cores by default).
quillon_build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "${QUILLON_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
}
