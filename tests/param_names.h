// Readable names for the cases of parameterised tests: without them a case
// is listed (and named in CTest) by its index and the raw bytes of its
// parameter.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// "<index>_<description>", every run of characters that a test name cannot
// hold (anything but letters and digits) made one "_"; the index keeps
// names unique, and long descriptions are cut.
inline std::string CaseName(std::size_t index, std::string_view description) {
  std::string name = std::to_string(index);
  bool gap = true;
  for (const char c : description) {
    if (name.size() >= 60) break;
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P that names each case by
// one of its members, e.g. NameBy<&TypeCase::declared>{}.
template <auto Member>
struct NameBy {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.index, std::string_view(info.param.*Member));
  }
};

}  // namespace testsupport
