/*
 * Matches a description's word against a fixed list, naming the whole list on failure.
 */
#include "formstream/PropertyKinds.h"

namespace property_kinds_detail {
const std::string& CheckWord(const LoadContext& context, const FormWord& word,
                             const std::vector<std::string>& allowed, const std::string& property) {
  // The result refers into `allowed`, not to `word`, so it lives as long as the list.
  for (const std::string& a : allowed)
    if (SameName(a, word.text)) return a;
  std::string expected;
  for (const std::string& a : allowed) expected += (expected.empty() ? "" : ", ") + a;
  context.Fail(word.position,
               "expected one of " + expected + " for " + property + ", found '" + word.text + "'");
}
}  // namespace property_kinds_detail
