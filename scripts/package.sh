#!/usr/bin/env bash
# Builds the Debian packages partsview_<version>_<arch>.deb and its debug
# symbols partsview-dbgsym_<version>_<arch>.deb with dpkg-buildpackage, and
# leaves them in the top folder. The build runs in build-package/ from the
# source package of the tree, without the package's own tests (scripts/test.sh
# runs them) unless DEB_BUILD_OPTIONS says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck}
rm -rf build-package
mkdir build-package
(cd build-package && dpkg-source -b .. >/dev/null)
dpkg-source -x build-package/*.dsc build-package/source >/dev/null
(cd build-package/source && dpkg-buildpackage -us -uc -b)
rm -f partsview_*.deb partsview-dbgsym_*.deb
mv build-package/*.deb .
ls partsview*.deb
