# shellcheck shell=bash
# Shared by run.sh and test.sh: installs the Debian packages the build needs and builds a
# CMake tree. Sourcing it runs nothing: it defines two variables and the functions.

lumetta_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

lumetta_packages=(
    cmake make g++ pkg-config clang-format-14
    libopencc-dev opencc libxml2-dev libpcre2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-translations-l10n libx11-dev libxcb1-dev fonts-wqy-microhei
    # the window's tests in a real X server
    xvfb xauth x11-utils xdotool xclip openbox trayer
    # Wayland: the data-control client's protocol, and a headless compositor for its tests
    libwayland-dev libwayland-bin qt6-wayland sway xwayland wl-clipboard wev dbus
    # the packages and their checks
    dpkg-dev lintian appstream desktop-file-utils man-db
)

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# install_packages [EXTRA PACKAGE...]: the build's packages and the extra ones.
install_packages() {
    local missing=() package
    for package in "${lumetta_packages[@]}" "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0

    local as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "missing packages (${missing[*]}): run as root or install sudo" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR [CMAKE OPTION...] [--target TARGET...]: configures DIR (Release unless
# CMAKE_BUILD_TYPE is among the options) and builds it, or only the given targets.
build_tree() {
    local dir=$1
    shift
    local configure=() targets=()
    while (($#)); do
        if [[ $1 == --target ]]; then
            targets+=(--target "$2")
            shift 2
        else
            configure+=("$1")
            shift
        fi
    done
    cmake -S "$lumetta_root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${configure[@]}"
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
