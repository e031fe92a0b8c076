// Upper-casing of names by the case rules of the process's current locale
// (LC_CTYPE), for comparisons that ignore letter case.
#pragma once

#include <string>
#include <string_view>

// Each character the locale's encoding can read is upper-cased with its
// rules; bytes it cannot read are kept as they are.
std::string LocaleUpperCase(std::string_view text);
