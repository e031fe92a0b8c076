// Names that must not reach the engine's open.
#pragma once

#include <string>

// Whether `path` names, directly or through links, something that is
// neither a regular file nor a folder: a pipe, a socket or a device. The
// engine's open(2) of a pipe that has no writer, and of some devices, waits
// until another process comes along, and it would wait on the GUI thread.
// A missing name, or one that cannot be looked at, is let through: the
// engine's own open decides about it, as before.
bool NamesNeitherFileNorFolder(const std::string& path);
