# draw_icon(MAKER <folder> FOLDER <folder> OUTPUTS <file>...): builds the
# icon maker of MAKER and runs it at build time, drawing OUTPUTS into
# FOLDER. The maker runs here, so a cross build makes it for the build
# machine: MAKER as a project of its own, configured without the target's
# toolchain file, compiler, flags (the GNU *_FOR_BUILD ones instead, as
# Debian's cross builds export them) and pkg-config search path. A native
# build takes MAKER in as a folder of its own project, built in FOLDER.
include_guard(GLOBAL)
include(ExternalProject)

function(draw_icon)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "MAKER;FOLDER" "OUTPUTS")
  if(CMAKE_CROSSCOMPILING)
    set(maker_dir ${CMAKE_CURRENT_BINARY_DIR}/icon-maker)
    ExternalProject_Add(icon_maker
      SOURCE_DIR ${arg_MAKER}
      BINARY_DIR ${maker_dir}
      CMAKE_COMMAND
        ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=PKG_CONFIG --unset=PKG_CONFIG_LIBDIR
        --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_SYSROOT_DIR
        "CXXFLAGS=$ENV{CXXFLAGS_FOR_BUILD} $ENV{CPPFLAGS_FOR_BUILD}"
        "LDFLAGS=$ENV{LDFLAGS_FOR_BUILD}" ${CMAKE_COMMAND}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
      # The project's own build step decides what is out of date, so it
      # runs every time: run once, it would leave an edited maker unbuilt
      # and the old one drawing the icon (tests/app/icon_maker_rebuild_test.sh).
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${maker_dir}/make_main_icon
      INSTALL_COMMAND "")
    set(maker ${maker_dir}/make_main_icon)
    set(maker_depends icon_maker ${maker})
  else()
    add_subdirectory(${arg_MAKER} ${arg_FOLDER})
    set(maker make_main_icon)
    set(maker_depends make_main_icon)
  endif()
  add_custom_command(
    OUTPUT ${arg_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_FOLDER}
    COMMAND ${maker} ${arg_FOLDER}
    DEPENDS ${maker_depends}
    COMMENT "Drawing the program icon")
endfunction()
