# Shared by run.sh and test.sh: installs missing Debian packages and builds the project.

# Packages the program needs to build and run; po4a writes the translated manual.
BUILD_PACKAGES=(cmake g++ make pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools
    libqt5svg5-dev qt5-image-formats-plugins kimageformat-plugins libopencv-core-dev
    libopencv-imgproc-dev libexiv2-dev zlib1g-dev libpng-dev libbrotli-dev qttranslations5-l10n
    po4a libgimp2.0-dev)

# Installs the packages given that are not installed yet. As root it runs apt-get; otherwise it
# prints the command to run and stops.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local cmd="DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get update && $cmd" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -q
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# Configures (once) and builds the Release build in build/.
build_project() {
    local top
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$top/build" -j"$(nproc)"
}
