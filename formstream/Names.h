// Names in window descriptions (components, classes, properties, handlers)
// compare without regard to ASCII case, as the description language has it.
#pragma once

#include <string_view>

bool SameName(std::string_view a, std::string_view b);
