/*
 * Decodes the text one multibyte character at a time, upper-cases its wide form and encodes that
 * again, so the result may differ in length from the input.
 */
#include "data/LocaleUpperCase.h"

#include <climits>
#include <cwchar>
#include <cwctype>

std::string LocaleUpperCase(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  std::mbstate_t in{};
  std::size_t pos = 0;
  while (pos < text.size()) {
    wchar_t wide = 0;
    const std::size_t read = std::mbrtowc(&wide, text.data() + pos, text.size() - pos, &in);
    if (read == static_cast<std::size_t>(-1) || read == static_cast<std::size_t>(-2) || read == 0) {
      // Unreadable or cut short (or a zero byte): keep the byte itself.
      upper += text[pos++];
      in = std::mbstate_t{};
      continue;
    }
    char encoded[MB_LEN_MAX];
    std::mbstate_t out{};
    const std::size_t written =
        std::wcrtomb(encoded, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(wide))), &out);
    // The locale may have no encoding for the upper-case form; the character's original bytes are
    // then kept.
    if (written == static_cast<std::size_t>(-1))
      upper.append(text.substr(pos, read));
    else
      upper.append(encoded, written);
    pos += read;
  }
  return upper;
}
