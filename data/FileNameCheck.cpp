#include "data/FileNameCheck.h"

#include <sys/stat.h>

bool NamesNeitherFileNorFolder(const std::string& path) {
  // stat() looks without opening, so a device is not touched, and it
  // follows links as the engine's open does.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
