#include "data/FieldNaming.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/AsciiCase.h"

std::vector<std::string> MakeColumnLabels(const std::vector<std::string>& engine_names) {
  std::vector<std::string> labels;
  labels.reserve(engine_names.size());
  std::unordered_map<std::string_view, int> seen;  // exact name -> earlier columns
  for (const std::string& name : engine_names) {
    const int earlier = seen[name]++;
    std::string label = name.empty() ? std::string("Column") : name;
    if (earlier > 0) {
      // Appended twice: "_" + std::to_string(...) makes GCC 12 at -O3 warn
      // -Wrestrict, wrongly.
      label += '_';
      label += std::to_string(earlier);
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

std::vector<std::string> MakeFieldNames(const std::vector<std::string>& labels) {
  std::vector<std::string> names;
  names.reserve(labels.size());
  std::unordered_set<std::string> used;  // folded names of the earlier fields
  for (const std::string& label : labels) {
    std::string name = label;
    std::string folded = AsciiLower(name);
    // `used` holds fewer names than there are labels, so this ends within
    // labels.size() tries.
    for (int n = 1; used.count(folded) != 0; ++n) {
      name = label + "_" + std::to_string(n);
      folded = AsciiLower(name);
    }
    used.insert(std::move(folded));
    names.push_back(std::move(name));
  }
  return names;
}
