#!/usr/bin/env bash
# Builds the two Debian packages from the Release tree in build/ (built first where needed):
# build-package/lumetta-cli_VERSION_amd64.deb and build-package/lumetta_VERSION_amd64.deb.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_packages
build_tree "$lumetta_root/build"
rm -rf "$lumetta_root/build-package"
(cd "$lumetta_root/build" && cpack -B "$lumetta_root/build-package" >/dev/null)
rm -rf "$lumetta_root/build-package/_CPack_Packages"
ls "$lumetta_root"/build-package/*.deb
