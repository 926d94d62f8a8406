# Installs the Debian packages the project needs, when any is missing.
# Sourced by ./run, ./test and ./package. Two kinds: what building and running the programs needs
# (QUORVEL_PACKAGES, tools/packages.d/*.list), installed by ./run; what only the tests, the
# benchmarks and the checks need (QUORVEL_TEST_PACKAGES, tools/packages.d/test/*.list), installed
# by ./test on top. Lists hold one package a line, # for comments.
QUORVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-wqy-microhei fonts-arphic-uming fontconfig
  libuchardet-dev
)
# Making the Debian package (./package): dpkg-shlibdeps and the file command that CPack runs.
QUORVEL_PACKAGE_TOOLS=(dpkg-dev file)
QUORVEL_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  ccache python3
  "${QUORVEL_PACKAGE_TOOLS[@]}"
)
_quorvel_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# quorvel_read_lists ARRAY FILE...: adds the packages of the lists to the named array.
quorvel_read_lists() {
  local -n _into="$1"
  shift
  local _list _p
  for _list in "$@"; do
    [ -e "$_list" ] || continue
    while read -r _p _; do
      case "$_p" in ''|'#'*) ;; *) _into+=("$_p") ;; esac
    done < "$_list"
  done
}
quorvel_read_lists QUORVEL_PACKAGES "$_quorvel_here"/packages.d/*.list
quorvel_read_lists QUORVEL_TEST_PACKAGES "$_quorvel_here"/packages.d/test/*.list

quorvel_missing_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

quorvel_install() {
  local missing
  missing=$(quorvel_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Need root to install: $missing" >&2; return 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# What building and running needs.
quorvel_deps() { quorvel_install "${QUORVEL_PACKAGES[@]}"; }
# That and what the tests need.
quorvel_test_deps() { quorvel_install "${QUORVEL_PACKAGES[@]}" "${QUORVEL_TEST_PACKAGES[@]}"; }
