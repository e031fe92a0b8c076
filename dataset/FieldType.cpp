/*
 * Maps a field type to its identifier as text. The switch has no default, so compilers can warn
 * when an enumerator is left out; a value outside the list falls through to ftUnknown.
 */
#include "dataset/FieldType.h"

const char* FieldTypeName(TFieldType t) {
  switch (t) {
    case ftUnknown:
      return "ftUnknown";
    case ftString:
      return "ftString";
    case ftSmallint:
      return "ftSmallint";
    case ftInteger:
      return "ftInteger";
    case ftLargeint:
      return "ftLargeint";
    case ftFloat:
      return "ftFloat";
    case ftBoolean:
      return "ftBoolean";
    case ftDate:
      return "ftDate";
    case ftTime:
      return "ftTime";
    case ftDateTime:
      return "ftDateTime";
    case ftBytes:
      return "ftBytes";
    case ftMemo:
      return "ftMemo";
    case ftBlob:
      return "ftBlob";
  }
  return "ftUnknown";
}
