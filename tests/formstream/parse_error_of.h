// The message with which the reader refuses a window description, for the
// tests that check the reader's errors.
#pragma once

#include <string>

#include "core/Exceptions.h"
#include "formstream/FormParser.h"

namespace testsupport {

// The message of the error that reading `text` raises; "(no error)" when
// it reads.
inline std::string ParseErrorOf(const std::string& text) {
  try {
    ParseFormDescription(text, "T");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

}  // namespace testsupport
