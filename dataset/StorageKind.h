// How the values of a field are held in memory.
#pragma once

enum class StorageKind {
  Integer,   // int64_t; whole numbers
  Float,     // double
  Boolean,   // bool
  DateTime,  // TDateTime (double)
  Text,      // bytes; strings, memos, byte and blob values
};
