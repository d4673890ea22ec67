# Installs the Debian packages the project needs, when any is missing. Sourced by ./run and ./test.
install_deps() {
  local pkgs=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev)
  if [ "${1:-desktop}" = desktop ]; then
    pkgs+=(qt6-base-dev qt6-webengine-dev libgl-dev fonts-noto-cjk xvfb xauth xdg-utils)
  fi
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
