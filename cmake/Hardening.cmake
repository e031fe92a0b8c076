# The hardening flags Debian builds its own C and C++ packages with: taken
# from dpkg-buildflags (hardening=+all) where it is installed, a fixed list
# where it is not. The program parses database files and window
# descriptions that may come from anywhere, so what ships gets them, and so
# does every test of the normal build.
#
# Only the hardening flags are taken: optimisation and debug information
# come from the build type, and the path mapping below replaces the one
# dpkg-buildflags computes for its own working folder.

set(_pv_hardening_compile -fstack-protector-strong -Wformat -Werror=format-security)
set(_pv_hardening_preprocess -D_FORTIFY_SOURCE=2)
set(_pv_hardening_link -Wl,-z,relro -Wl,-z,now)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  set(_pv_hardening_compile)
  set(_pv_hardening_preprocess)
  set(_pv_hardening_link)
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-(fstack-|fcf-|Wformat|Werror=format)")
        list(APPEND _pv_hardening_compile ${flag})
      elseif(flag MATCHES "^-D_FORTIFY_SOURCE=")
        list(APPEND _pv_hardening_preprocess ${flag})
      elseif(flag MATCHES "^-Wl,-z,")
        list(APPEND _pv_hardening_link ${flag})
      endif()
    endforeach()
  endforeach()
endif()

# Newer dpkg releases add these two on amd64; older ones (Debian 12's) do
# not, so they are added wherever the compiler has them.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "PV_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag} AND NOT flag IN_LIST _pv_hardening_compile)
    list(APPEND _pv_hardening_compile ${flag})
  endif()
endforeach()
list(REMOVE_DUPLICATES _pv_hardening_compile)

# Fortification needs the optimiser; an unoptimised build would only warn.
add_compile_options(${_pv_hardening_compile}
                    "$<$<NOT:$<CONFIG:Debug>>:${_pv_hardening_preprocess}>")
add_link_options(${_pv_hardening_link})
# Position independent executables are Debian's compiler default; CMake's
# own switch would build the libraries with -fPIC, which keeps the compiler
# from inlining their global functions.

message(STATUS "Hardening: ${_pv_hardening_compile} ${_pv_hardening_preprocess} "
               "${_pv_hardening_link}")
