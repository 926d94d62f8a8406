# Installs the Debian packages the project needs, when any is missing.
# Sourced by ./run and ./test. Features that need more list them in tools/packages.d/*.list
# (one package per line, # for comments).
QUORVEL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-arphic-uming fontconfig
  xvfb xauth
  ccache python3
  libuchardet-dev
)
_quorvel_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for _list in "$_quorvel_here"/packages.d/*.list; do
  [ -e "$_list" ] || continue
  while read -r _p _; do
    case "$_p" in ''|'#'*) ;; *) QUORVEL_PACKAGES+=("$_p") ;; esac
  done < "$_list"
done
unset _list _p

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

quorvel_deps() { quorvel_install "${QUORVEL_PACKAGES[@]}"; }
