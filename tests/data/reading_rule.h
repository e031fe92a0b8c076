// The rule every date, time and yes/no reading keeps: a field it shows is a
// whole run of ASCII digits of the stored text, in its place, a date-time
// drops no time that the text holds, and a yes or no comes from the whole
// text. For the property test and the values fuzzer, which hold every
// reading that succeeds against it. Each check gives what is wrong, or ""
// when nothing is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "data/ColumnKind.h"
#include "dataset/DateTime.h"

namespace readingrule {

struct DigitRun {
  int64_t value;  // capped: no field is that large
  size_t begin, end;
};

inline std::vector<DigitRun> DigitRunsOf(std::string_view text) {
  std::vector<DigitRun> runs;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    DigitRun run{0, i, i};
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      run.value = std::min<int64_t>(run.value * 10 + (text[i] - '0'), 1000000);
    run.end = i;
    runs.push_back(run);
  }
  return runs;
}

// The time's fields from run `at` on: hours, minutes, and the seconds when
// the minutes' run is followed by ":" and a run (otherwise they are 0).
inline bool TimeStandsAt(std::string_view text, const std::vector<DigitRun>& runs, size_t at,
                         const TimeParts& time) {
  if (at + 1 >= runs.size() || runs[at].value != time.hour || runs[at + 1].value != time.minute)
    return false;
  const size_t colon = runs[at + 1].end;
  if (colon < text.size() && text[colon] == ':' && at + 2 < runs.size() &&
      runs[at + 2].begin == colon + 1)
    return runs[at + 2].value == time.second;
  return time.second == 0;
}

// A reading of `text` as `value` in a column of `kind` (stDate, stTimestamp
// or stTime), as the column shows it. The text starts with its date, if it
// has one (blanks before it hold no digit), in the order year, month, day
// or day, month, year; its time stands right behind.
inline std::string DateTimeFault(TZSQLType kind, std::string_view text, TDateTime value) {
  const std::vector<DigitRun> runs = DigitRunsOf(text);
  const DateParts date = DecodeDate(value);
  const TimeParts time = DecodeTime(value);
  const auto date_is = [&](int first, int second, int third) {
    return runs.size() >= 3 && runs[0].value == first && runs[1].value == second &&
           runs[2].value == third;
  };
  if (kind == stTime) {
    if (TimeStandsAt(text, runs, 0, time) || TimeStandsAt(text, runs, 3, time)) return "";
    return "a time that the text's digits do not hold";
  }
  if (!date_is(date.year, date.month, date.day) && !date_is(date.day, date.month, date.year))
    return "a date that the text's digits do not hold";
  if (kind == stDate) return "";
  const bool shown = time.hour != 0 || time.minute != 0 || time.second != 0;
  if (runs.size() == 3) return shown ? "a time that the text's digits do not hold" : "";
  if (TimeStandsAt(text, runs, 3, time)) return "";
  return shown ? "a time that the text's digits do not hold"
               : "a time that the text holds, dropped";
}

// A yes or no read from `text`.
inline std::string BooleanFault(std::string_view text, bool value) {
  const std::string upper = AsciiUpper(text);
  for (const char* word : {"Y", "YES", "T", "TRUE"})
    if (upper == word) return value ? "" : "a no for a yes word";
  for (const char* word : {"N", "NO", "F", "FALSE"})
    if (upper == word) return value ? "a yes for a no word" : "";
  static const std::regex kWholeNumber(
      "[ \t]*[+-]?([0-9]+|\\$[0-9A-Fa-f]+|0x[0-9A-Fa-f]+|&[0-7]+|%[01]+)");
  std::smatch match;
  const std::string whole(text);
  if (!std::regex_match(whole, match, kWholeNumber))
    return "a yes or no that is not the whole text";
  const bool nonzero = match[1].str().find_first_not_of("0$x&%") != std::string::npos;
  return value == nonzero ? "" : "a yes or no that is not the number's";
}

}  // namespace readingrule
