#include "formstream/SourcePosition.h"

#include "core/Exceptions.h"

void ThrowAt(std::string_view source, SourcePosition position, std::string_view what) {
  std::string message(source);
  message += ':' + std::to_string(position.line) + ':' + std::to_string(position.column) + ": ";
  message += what;
  throw Exception(std::move(message));
}
