// The application title's fallback: the running executable's file name.
#pragma once

#include <string>
#include <string_view>

// The file name without its directory and without its last extension
// ("/usr/bin/partsview.bin" -> "partsview"; "a.b.c" -> "a.b"); a name
// without an extension is used whole, as is one whose only dot leads it.
std::string TitleFromExecutablePath(std::string_view path);

// The path of the running program (/proc/self/exe), empty if unknown.
std::string RunningExecutablePath();
