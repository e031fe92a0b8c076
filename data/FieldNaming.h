// Names of the fields made for the columns of one result.
#pragma once

#include <string>
#include <vector>

// One label per column: the engine's name, with "_n" appended when n earlier
// columns have exactly the same name (letter case included). An empty name
// becomes "Column" after the counting, so two empty names give "Column" and
// "Column_1".
std::vector<std::string> MakeColumnLabels(const std::vector<std::string>& engine_names);

// One field name per label, in order: the label itself when no earlier field
// has it, letter case aside (a to z only); otherwise the first free of
// "label_1", "label_2", ... So a, a_1, a give a, a_1, a_1_1.
std::vector<std::string> MakeFieldNames(const std::vector<std::string>& labels);
