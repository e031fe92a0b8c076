// A date, a time or a yes/no shows only what the stored text says. Valid
// values with one character inserted, doubled, deleted or replaced (a blank,
// a tab, a sign, a letter, a digit, a zero byte, a digit of another script),
// and with two such changes from a fixed seed, are read by the readers of
// counted text and by the per-cell reader. Every reading that succeeds must
// take each field it shows from one whole run of ASCII digits of the text,
// in order, and a date-time must not drop a time that the text holds; a
// yes or no must come from the whole text.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/FieldSettings.h"
#include "data/ValueReaders.h"
#include "tests/data/counted_reading.h"
#include "tests/data/reading_rule.h"

namespace {

using namespace std::string_literals;
using readingrule::BooleanFault;
using readingrule::DateTimeFault;

// The valid values the changes start from.
const char* const kDateTimeSeeds[] = {
    "2013-05-17",
    "2013-05-17 14:03:09",
    "2013-05-17T14:03:09.123Z",
    "2013-05-17 14:03",
    "2013-05-17 14:03:09+02:00",
    "2000-02-29 23:59:59.999",
    "1899-12-29 12:00:00",
    "2013/05/17",
    "2013-5-7 4:03:09",
    "17.5.2013",
    "17.05.2013 14:03",
    "2013/5/17T14:03:09.5Z",
    "14:03:09",
    "14:03:09.250",
    "4:03",
    "23:59:59",
    "2013-05-17xyz",
    "2013-05-17 00:00:00",
};
const char* const kBooleanSeeds[] = {"yes", "no", "Y",  "n",   "TRUE", "false", "t",  "F",
                                     "1",   "0",  "-5", "$1F", "0x10", "&7",    "%1", "12"};

// The characters put in: blanks, signs, letters, separators, digits, a zero
// byte, ARABIC-INDIC DIGIT THREE and FULLWIDTH DIGIT THREE.
const std::vector<std::string> kPutIn = {" ", "\t", "+", "-",   "a",        "T",
                                         "Z", "x",  ":", ".",   "/",        "0",
                                         "1", "5",  "9", "\0"s, "\xd9\xa3", "\xef\xbc\x93"};

// One change of `text` numbered `n` of ChangeCount(text): for each position
// an insertion of each character, a replacement by each, a deletion and a
// doubling.
size_t ChangeCount(const std::string& text) {
  return (text.size() + 1) * kPutIn.size() + text.size() * (kPutIn.size() + 2);
}
std::string Changed(std::string text, size_t n) {
  const size_t inserts = (text.size() + 1) * kPutIn.size();
  if (n < inserts) return text.insert(n / kPutIn.size(), kPutIn[n % kPutIn.size()]);
  n -= inserts;
  const size_t at = n / (kPutIn.size() + 2), what = n % (kPutIn.size() + 2);
  if (what < kPutIn.size()) return text.replace(at, 1, kPutIn[what]);
  if (what == kPutIn.size()) return text.erase(at, 1);
  return text.insert(at, 1, text[at]);
}

// Every text: the seeds, each of their single changes, and `pairs` texts
// with two changes picked by a fixed seed (mt19937 is the same everywhere).
std::vector<std::string> NearValid(const std::vector<std::string>& seeds, size_t pairs) {
  std::vector<std::string> texts;
  for (const std::string& seed : seeds) {
    texts.push_back(seed);
    for (size_t n = 0; n < ChangeCount(seed); ++n) texts.push_back(Changed(seed, n));
  }
  std::mt19937 random(35);
  for (size_t i = 0; i < pairs; ++i) {
    const std::string& seed = seeds[random() % seeds.size()];
    const std::string first = Changed(seed, random() % ChangeCount(seed));
    texts.push_back(Changed(first, random() % ChangeCount(first)));
  }
  return texts;
}

std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// The faults found: how many of each, and the first few of each.
class Faults {
 public:
  void Add(const std::string& fault, const char* how, TZSQLType kind, std::string_view text) {
    if (fault.empty()) return;
    ++count_;
    const std::string what = std::string(how) + " " + SqlTypeName(kind) + ": " + fault;
    if (++kinds_[what] <= 4) examples_ += what + ": \"" + Shown(text) + "\"\n";
  }
  size_t count() const { return count_; }
  std::string shown() const {
    std::string out;
    for (const auto& [what, count] : kinds_) out += std::to_string(count) + " " + what + "\n";
    return out + examples_;
  }

 private:
  size_t count_ = 0;
  std::map<std::string, size_t> kinds_;
  std::string examples_;
};

TEST(ReadingDigitsPropertyTest, DatesAndTimesShowOnlyWholeDigitRunsOfTheText) {
  const std::vector<std::string> texts =
      NearValid({std::begin(kDateTimeSeeds), std::end(kDateTimeSeeds)}, 20000);
  Faults faults;
  size_t read = 0;
  for (const TZSQLType kind : {stDate, stTimestamp, stTime}) {
    const ValueReader reader(kind, 0);
    ValueColumn column(StorageKindOf(kind));
    const DateTimePattern pattern = kind == stTime ? DateTimePattern::Time : DateTimePattern::Date;
    for (const std::string& text : texts) {
      // The readers of counted text see every byte, a zero byte too.
      if (const std::optional<TDateTime> value = ReadDateTime(pattern, text)) {
        ++read;
        faults.Add(DateTimeFault(kind, text, *value), "counted", kind, text);
      }
      // The per-cell reader sees the text up to its first zero byte, as the
      // engine hands it over.
      const size_t row = column.Size();
      reader.Append(column, EngineText(text).get());
      if (!column.IsNull(row) && !column.UnreadableAt(row)) {
        ++read;
        faults.Add(DateTimeFault(kind, text.c_str(), column.DateTimeAt(row)), "per cell", kind,
                   text);
      }
    }
  }
  EXPECT_GT(read, texts.size() / 4);  // the check saw many readings
  EXPECT_EQ(faults.count(), 0u) << faults.shown();
}

TEST(ReadingDigitsPropertyTest, AYesOrNoComesFromTheWholeText) {
  const std::vector<std::string> texts =
      NearValid({std::begin(kBooleanSeeds), std::end(kBooleanSeeds)}, 5000);
  Faults faults;
  size_t read = 0;
  const ValueReader reader(stBoolean, 0);
  ValueColumn column(StorageKindOf(stBoolean));
  for (const std::string& text : texts) {
    if (const std::optional<bool> value = ParseBoolean(text)) {
      ++read;
      faults.Add(BooleanFault(text, *value), "counted", stBoolean, text);
    }
    const size_t row = column.Size();
    reader.Append(column, EngineText(text).get());
    if (!column.IsNull(row) && !column.UnreadableAt(row)) {
      ++read;
      faults.Add(BooleanFault(text.c_str(), column.BooleanAt(row)), "per cell", stBoolean, text);
    }
  }
  EXPECT_GT(read, texts.size() / 8);
  EXPECT_EQ(faults.count(), 0u) << faults.shown();
}

}  // namespace
