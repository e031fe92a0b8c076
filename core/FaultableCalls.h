// Calls of the C library on bytes that may not be readable (a faulty
// engine's text, memory that is not there), made so that a processor fault
// inside them becomes an error (toolkit/FaultSignals.h) wherever they are
// called from. The library declares its functions as ones that cannot
// throw, so the compiler gives such a call no entry of its own in the table
// the unwinder reads; whether a fault inside it finds its way out then
// depends on how the code around the call was laid out. In a Debug build
// with --coverage a fault in the memcpy of TextArena::Put ended the program
// (status 217) where an optimized build gave the error dialog. Called
// through a pointer the compiler cannot see through, each of these is a
// call that may throw, and has its entry.
#pragma once

#include <cstddef>
#include <cstring>

// The length of a zero-ended text (strlen).
inline size_t FaultableCount(const char* text) {
  size_t (*count)(const char*) = &std::strlen;
  asm("" : "+r"(count));
  return count(text);
}

// Copies `n` bytes (memcpy).
inline void FaultableCopy(void* to, const void* from, size_t n) {
  void* (*copy)(void*, const void*, size_t) = &std::memcpy;
  asm("" : "+r"(copy));
  copy(to, from, n);
}
