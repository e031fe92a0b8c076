# The GUI half of scripts/cross-test.sh ARCH --gui, read by it after the
# cross compiler, the target's runtime in $sysroot and GoogleTest are
# ready: the whole program built for the target in build-ARCH/gui/, all
# its tests but the package ones run, then the window icon compared with
# this machine's program.

# What the tests use of this machine: Xvfb, xdotool, the accessibility
# bus, SQLite's tool, cairo for the icon maker (the build dependencies in
# debian/control); newuidmap is not needed, the maps are written here.
bash scripts/install-deps.sh

# The target's GTK+ 2 development packages, the accessibility modules the
# tests load, and everything they depend on, unpacked into the sysroot:
# the target's own packages (apt-get download + dpkg -x), since a foreign
# library cannot always be installed beside the host's (the host may have
# security updates the target's mirror lacks). Of the dependencies, those
# of the target's architecture and the architecture-independent ones
# (headers such as x11proto-dev, fontconfig's configuration, fonts); not
# the C library's development files, whose linker scripts name absolute
# paths: the cross compiler brings its own.
# libc-bin brings the C.UTF-8 locale: the host's locale files are not the
# target's (a big-endian C library cannot read them), and GTK+ warns on
# standard error where the locale of the environment cannot be set.
gui_roots=("libgtk2.0-dev:$arch" "libcairo2-dev:$arch" "libx11-dev:$arch"
  "libgail-common:$arch" "libatk-adaptor:$arch" "libc-bin:$arch")
if [ "$(cat "$sysroot/.unpacked-gui" 2>/dev/null)" != "${gui_roots[*]}" ]; then
  names=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${gui_roots[@]}" | grep -v '^[ <]' | sort -u)
  own=$(grep ":$arch\$" <<<"$names" | sed "s/:$arch\$//")
  # Of the names without an architecture, the packages for all of them.
  independent=$(grep -v ':' <<<"$names" | xargs apt-cache show --no-all-versions 2>/dev/null |
    awk '/^Package:/ { name = $2 } /^Architecture: all/ { print name }' | sort -u)
  wanted=$( (
    sed "s/\$/:$arch/" <<<"$own"
    echo "$independent"
  ) | grep -vE '^(libc6|libc6-dev|libc-dev-bin|linux-libc-dev|libcrypt-dev|libgcc-s1|libstdc\+\+6)(:|$)' |
    grep -vE '^(libgcc-[0-9]+-dev|libstdc\+\+-[0-9]+-dev|gcc-[0-9]+-base)(:|$)' | grep -v '^$')
  gui_downloads=$build/debs-gui
  rm -rf "$gui_downloads"
  mkdir -p "$gui_downloads"
  echo "Unpacking $(wc -l <<<"$wanted") packages of $arch into $sysroot"
  (cd "$gui_downloads" && xargs apt-get download -qq <<<"$wanted")
  for deb in "$gui_downloads"/*.deb; do dpkg -x "$deb" "$sysroot"; done
  relative_links
  # The image loaders' list, which the package's trigger would make: made
  # by the target's own tool, under the emulator.
  loaders=$sysroot/usr/lib/$multiarch/gdk-pixbuf-2.0
  if [ -x "$loaders/gdk-pixbuf-query-loaders" ]; then
    QEMU_LD_PREFIX=$sysroot $qemu "$loaders/gdk-pixbuf-query-loaders" >"$loaders/2.10.0/loaders.cache"
  fi
  echo "${gui_roots[*]}" >"$sysroot/.unpacked-gui"
fi

# The target's libraries are found in the sysroot, by pkg-config (its
# paths prefixed with the sysroot) and by CMake's searches; programs run
# at build time (sqlite3, xdotool) are this machine's. The linker follows
# a library's own dependencies there too.
gui_build=$build/gui
mkdir -p "$gui_build"
gui_toolchain=$gui_build/toolchain.cmake
cat "$toolchain" >"$gui_toolchain"
cat >>"$gui_toolchain" <<EOF
set(CMAKE_FIND_ROOT_PATH $sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(link_paths "-Wl,-rpath-link,$sysroot/usr/lib/$multiarch -Wl,-rpath-link,$sysroot/lib/$multiarch")
set(CMAKE_EXE_LINKER_FLAGS_INIT "\${link_paths}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "\${link_paths}")
EOF
target_pkg_config=(env "PKG_CONFIG_LIBDIR=$sysroot/usr/lib/$multiarch/pkgconfig:$sysroot/usr/share/pkgconfig"
  "PKG_CONFIG_SYSROOT_DIR=$sysroot")

if [ "${PV_CROSS_INNER:-}" != 1 ]; then
  start=$SECONDS
  "${target_pkg_config[@]}" cmake -S . -B "$gui_build" -DCMAKE_TOOLCHAIN_FILE="$gui_toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTSVIEW_GUI=ON -DPARTSVIEW_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DGTest_DIR="$gtest/install/lib/cmake/GTest" >/dev/null
  "${target_pkg_config[@]}" cmake --build "$gui_build" -j"$jobs"
  # This machine's program, whose icon the target's must match (build/,
  # the README's build folder; built when missing).
  if [ ! -x build/app/partsview ] || [ ! -f build/demo/Kivra.sq3 ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$jobs" --target partsview demo_database
  fi
  export PV_CROSS_BUILD_SECONDS=$((SECONDS - start))

  # The tests and the icon check run in a private user and mount namespace
  # with every user ID mapped to itself (a test starts the program as
  # nobody), where a binfmt_misc of its own hands the target's programs to
  # qemu with the sysroot: a test may start the program, as on the target.
  # The X server and the D-Bus sessions are started inside.
  fifo=$gui_build/namespace-ready
  rm -f "$fifo"
  mkfifo "$fifo"
  PV_CROSS_INNER=1 unshare --user --mount --fork -- bash -c 'read -r _ <"$0" && exec "$@"' \
    "$fifo" "$PWD/scripts/cross-test.sh" "$arch" --gui &
  namespace=$!
  # unshare itself moves into the new namespace; the maps it gets are its
  # children's.
  for _ in $(seq 100); do
    [ "$(readlink "/proc/$namespace/ns/user")" != "$(readlink /proc/self/ns/user)" ] && break
    sleep 0.1
  done
  echo "0 0 4294967295" >"/proc/$namespace/uid_map"
  echo "0 0 4294967295" >"/proc/$namespace/gid_map"
  echo go >"$fifo"
  wait "$namespace"
  exit
fi
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
# The ELF header's class, byte order, version, type (executable or shared)
# and machine, as qemu's own entries match them.
hex() { printf '\\x%02x' "$@"; }
if [ "${elf[1]}" = 1 ]; then
  type=$(hex 2 0) type_mask=$(hex 0xfe 0xff) machine=$(hex $((elf[2] & 255)) $((elf[2] >> 8)))
else
  type=$(hex 0 2) type_mask=$(hex 0xff 0xfe) machine=$(hex $((elf[2] >> 8)) $((elf[2] & 255)))
fi
magic="\\x7fELF$(hex "${elf[0]}" "${elf[1]}" 1)$(hex 0 0 0 0 0 0 0 0 0)$type$machine"
mask="$(hex 0xff 0xff 0xff 0xff 0xff 0xff 0xff 0)$(hex 0xff 0xff 0xff 0xff 0xff 0xff 0xff 0xff)$type_mask$(hex 0xff 0xff)"
echo ":$qemu:M::$magic:$mask:$(command -v "$qemu"):" >/proc/sys/fs/binfmt_misc/register
export QEMU_LD_PREFIX=$sysroot

export GTEST_DEATH_TEST_STYLE=fast
status=0
start=$SECONDS
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --test-dir "$gui_build" --output-on-failure -j"$jobs" --timeout 900 -LE package || status=1
tested=$SECONDS

# The icon the window shows, as its _NET_WM_ICON: the sizes and ARGB values
# the X server holds, whatever the client's byte order. The target's
# program and this machine's, each in a folder with the sample database;
# then the button pressed and the window's picture taken, for comparison.
native=$PWD/build/app/partsview
shots=$gui_build/shots
mkdir -p "$shots"
window_icon() {
  local program=$1 name=$2 folder
  folder=$(mktemp -d)
  cp "$gui_build/demo/Kivra.sq3" "$folder/"
  (cd "$folder" && exec "$program") >"$folder/out.txt" 2>&1 &
  local pid=$! window=
  window=$(timeout 120 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Form1$' | head -1)
  if [ -n "$window" ]; then
    xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | sha256sum | cut -d' ' -f1
    # A real click inside Button1 (16,12 101x28 in the window); the
    # emulated program needs a while for the table.
    xdotool mousemove --window "$window" 60 26 sleep 0.2 click 1
    sleep 20
    import -window "$window" "$shots/$name.png"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$folder"
}
# (xvfb-run is a POSIX shell script, which passes no exported function on:
# the function's text goes along in the command.)
icons=$(
  export gui_build shots
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c \
    "$(declare -f window_icon)"'; window_icon "$0" native; window_icon "$1" "$2"' \
    "$native" "$gui_build/app/partsview" "$arch"
)
native_icon=$(sed -n 1p <<<"$icons")
target_icon=$(sed -n 2p <<<"$icons")
if [ -z "$native_icon" ] || [ "$native_icon" != "$target_icon" ]; then
  echo "FAIL: the window icon of the $arch program ($target_icon) is not the one of this machine's ($native_icon)"
  status=1
else
  echo "The window icon of the $arch program is this machine's, pixel for pixel ($target_icon)."
fi
# The pictures after the press: the tests above check the rows through the
# accessibility bus; here the differing pixels are counted for the eye
# (text may be rasterised a little differently where floating point is).
if [ -f "$shots/native.png" ] && [ -f "$shots/$arch.png" ]; then
  echo "After the press, $(compare -metric AE "$shots/native.png" "$shots/$arch.png" \
    "$shots/difference.png" 2>&1) pixels differ between the two windows ($shots/)."
fi
echo "$arch with the GUI: built in $PV_CROSS_BUILD_SECONDS s, tested in $((tested - start)) s."
exit "$status"
