/*
 * Finds the running program's path and cuts a title out of a path.
 */
#include "toolkit/ExecutableName.h"

#include <unistd.h>

#include <climits>

std::string TitleFromExecutablePath(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A dot at position 0 is no extension: "/opt/.tool" gives ".tool".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::string RunningExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink writes no terminating NUL, so the length bounds the string.
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}
