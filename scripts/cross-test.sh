#!/usr/bin/env bash
# Builds the program for another Debian architecture with a cross compiler
# and runs its tests under qemu-user.
#
#   scripts/cross-test.sh ARCH          # ARCH: i386 s390x arm64 armhf ppc64el
#   scripts/cross-test.sh ARCH --gui
#
# Without --gui: the GTK-free part (-DPARTSVIEW_GUI=OFF, no benchmarks), in
# build-ARCH/. With --gui: the whole program and every test but the package
# ones, in build-ARCH/gui/, with the GTK+ stack of the target; its tests run
# against this machine's Xvfb and accessibility bus, with the kernel handing
# the target's programs to qemu (a binfmt_misc entry of a private user
# namespace, so that a test may start the program itself). Then the
# target's program and this machine's, each started in a folder with the
# sample database, must give their windows the same icon, pixel for pixel.
#
# What the target needs is set up here without changing the host's own
# libraries: the cross compiler and qemu-user from Debian's packages, the
# target's SQLite library (and with --gui its GTK+ development packages and
# everything they depend on) unpacked (apt-get download + dpkg -x) into
# build-ARCH/sysroot/, GoogleTest built from /usr/src/googletest with the
# cross compiler. Downloading the target's packages needs its architecture
# in dpkg's list of foreign architectures; it is added when missing, which
# installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?usage: scripts/cross-test.sh ARCH [--gui] (ARCH: i386, s390x, arm64, armhf, ppc64el)}
gui=0
[ "${2:-}" = --gui ] && gui=1

# Debian's name -> the cross compiler's prefix, the library folder's name,
# the emulator, and the ELF header's class (1: 32-bit, 2: 64-bit), byte
# order (1: little, 2: big endian) and machine number, by which the kernel
# tells a target's program (--gui).
case $arch in
  i386) triplet=i686-linux-gnu multiarch=i386-linux-gnu qemu=qemu-i386 processor=i686 elf=(1 1 3) ;;
  s390x) triplet=s390x-linux-gnu multiarch=$triplet qemu=qemu-s390x processor=s390x elf=(2 2 22) ;;
  arm64) triplet=aarch64-linux-gnu multiarch=$triplet qemu=qemu-aarch64 processor=aarch64 elf=(2 1 183) ;;
  armhf) triplet=arm-linux-gnueabihf multiarch=$triplet qemu=qemu-arm processor=arm elf=(1 1 40) ;;
  ppc64el) triplet=powerpc64le-linux-gnu multiarch=$triplet qemu=qemu-ppc64le processor=ppc64le elf=(2 1 21) ;;
  *)
    echo "cross-test.sh: unknown architecture '$arch'" >&2
    exit 2
    ;;
esac

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(cmake make ccache qemu-user libgtest-dev "g++-$triplet")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}" </dev/null
fi

build=$PWD/build-$arch
sysroot=$build/sysroot
mkdir -p "$build"
# Made by this script, headers of the target's packages among it: tagged so
# that tools looking for the project's sources (tests/layers) pass it over.
echo "Signature: 8a477f597d28d172789f06886806bc55" >"$build/CACHEDIR.TAG"

# A link to an absolute path (ppc64el's /lib64/ld64.so.2, the program
# loader; a development link to a library in /lib) would point out of the
# sysroot into the host; made relative, qemu's -L and the linker find its
# target inside.
relative_links() {
  find "$sysroot" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done
}

# The target's runtime as Debian ships it: the C and C++ libraries the tests
# run on (the cross compiler's own copies are for linking; the i386 one's
# fork hangs under qemu-i386), SQLite's runtime library and the development
# link the program loads it by, and the engine's header. Unpacked from the
# target's packages, not installed.
runtime=("libc6:$arch" "libgcc-s1:$arch" "libstdc++6:$arch" "libsqlite3-0:$arch" "libsqlite3-dev:$arch")
if [ "$(cat "$sysroot/.unpacked" 2>/dev/null)" != "${runtime[*]}" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
  fi
  if ! apt-cache show "libsqlite3-0:$arch" >/dev/null 2>&1; then
    $sudo apt-get update -qq
  fi
  downloads=$build/debs
  rm -rf "$downloads" "$sysroot"
  mkdir -p "$downloads" "$sysroot"
  (cd "$downloads" && apt-get download -qq "${runtime[@]}")
  for deb in "$downloads"/*.deb; do dpkg -x "$deb" "$sysroot"; done
  relative_links
  echo "${runtime[*]}" >"$sysroot/.unpacked"
fi

toolchain=$build/toolchain.cmake
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $processor)
set(CMAKE_C_COMPILER $triplet-gcc)
set(CMAKE_CXX_COMPILER $triplet-g++)
# The engine's header comes with the target's development package.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES $sysroot/usr/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES $sysroot/usr/include)
# Paths the target asks for are looked up in the sysroot first.
set(CMAKE_CROSSCOMPILING_EMULATOR $qemu -L $sysroot)
EOF

if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
jobs=$(nproc)

# GoogleTest for the target, from the sources libgtest-dev ships.
gtest=$build/googletest
if [ ! -e "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j"$jobs"
  cmake --install "$gtest/build" >/dev/null
fi

if [ "$gui" = 1 ]; then
  . scripts/cross-gui.sh
  exit
fi

# As CI builds: every warning is an error.
start=$SECONDS
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPARTSVIEW_GUI=OFF -DPARTSVIEW_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" >/dev/null
cmake --build "$build" -j"$jobs"
built=$SECONDS
# A death test that starts its program anew cannot do so under a user-mode
# emulator (the kernel does not know the foreign program); the child is
# forked instead. Under emulation a test runs several times slower than
# natively.
export GTEST_DEATH_TEST_STYLE=fast
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 900
echo "$arch: built in $((built - start)) s, tested in $((SECONDS - built)) s."
