# Debian packages the build, the tests and ./run need; installs the missing ones.
# The sanitizer pass uses gcc's own runtimes; clang (clang, libclang-rt-14-dev) is only
# for the libFuzzer build of fuzz/, which none of the commands makes.
GWX_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format-14
  xvfb xauth
  desktop-file-utils
)

gwx_install_deps() {
  local missing=()
  local p
  for p in "${GWX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # CI's machine is thrown away afterwards, so dpkg need not sync each of the many
  # thousand files it unpacks (the Qt headers alone) to disk.
  local options=()
  [ -n "${CI:-}" ] && options+=(-o Dpkg::Options::=--force-unsafe-io)
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${options[@]}" "${missing[@]}" >/dev/null
}
