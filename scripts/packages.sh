#!/usr/bin/env bash
# Installs the Debian packages the build, the shell and the tests need, when any is missing.
# Sourced by run.sh and test.sh; the check is one dpkg-query call, so it is cheap when all is there.

ORVA_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  mariadb-server mariadb-client libmariadb-dev
  libsqlite3-dev libboost-regex-dev libjsoncpp-dev libcurl4-openssl-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsf-1-dev libzip-dev libexpat1-dev python3-openpyxl xlsx2csv python3-xlrd python3-xlwt
  fonts-wqy-zenhei
  libssl-dev openssl
  iso-codes
  libicu-dev
)

orva_missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${ORVA_PACKAGES[@]}" 2>/dev/null \
    | awk '$2 == "installed" { print $1 }')
  local p
  for p in "${ORVA_PACKAGES[@]}"; do
    grep -qx "$p" <<<"$installed" || echo "$p"
  done
}

orva_ensure_packages() {
  local missing
  missing=$(orva_missing_packages | tr '\n' ' ')
  if [ -z "${missing// /}" ]; then
    return 0
  fi
  echo "Installing missing packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  # shellcheck disable=SC2086
  $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}
