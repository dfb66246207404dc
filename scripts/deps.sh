# Debian packages the build, the tests and ./run need; installs the missing ones.
# The sanitizer pass uses gcc's own runtimes; clang (clang, libclang-rt-14-dev) is only
# for the libFuzzer build of fuzz/, which none of the commands makes. The tests run on
# Qt's offscreen platform: only the page pictures (docs/adding.md) need xvfb and xauth.
# The benchmarks' library comes with ./benchmark (gwx_install_deps libbenchmark-dev).
GWX_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libpulse-dev
  libgtest-dev libgmock-dev
  clang-format-14
  desktop-file-utils
)

# gwx_install_deps [more packages...]
gwx_install_deps() {
  local missing=()
  local p
  for p in "${GWX_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  local apt=(apt-get install -y -qq --no-install-recommends)
  $sudo apt-get update -qq
  if [ -n "${CI:-}" ]; then
    # CI's machine is thrown away afterwards, so dpkg need not sync each of the many
    # thousand files it unpacks (the Qt headers alone) nor its own records of the few
    # hundred packages to disk: eatmydata makes every sync return at once, which took a
    # sixth off the install.
    if ! command -v eatmydata >/dev/null; then
      $sudo "${apt[@]}" eatmydata >/dev/null
    fi
    apt=(eatmydata "${apt[@]}" -o Dpkg::Options::=--force-unsafe-io)
  fi
  $sudo "${apt[@]}" "${missing[@]}" >/dev/null
}
