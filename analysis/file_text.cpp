/*
 * Turns the bytes of a file into UTF-8 text: a leading byte-order mark is dropped, bytes that form
 * valid UTF-8 throughout are kept as they are, and anything else goes through iconv from CP950.
 * utf8Sequence is the one decoder behind both the validity test and removeWhiteSpace, which drops
 * ASCII separators and a fixed list of Unicode spaces. readFileBytes reads a whole file in binary
 * so no line endings are changed.
 */
#include "analysis/file_text.h"

#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace analysis {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when it is not a valid one (overlong forms,
// surrogates and values beyond U+10FFFF included). The code point goes to `code`.
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t &code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    // The lead byte's payload bits; min is the smallest code point that needs this length, so an
    // overlong form such as C0 80, which decodes to 0, fails the test below.
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid.
  if (i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

// Valid only when the whole text splits into valid sequences; an empty text is valid.
bool isValidUtf8(std::string_view text) {
  char32_t code;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8Sequence(text, i, code);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

std::optional<std::string> fromCodePage950(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP950");
  // A converter that cannot be opened, or input that is no complete CP950, gives empty; the
  // unique_ptr closes the converter on every return.
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  std::string out(bytes.size() * 3 + 4, '\0');
  char *in = const_cast<char *>(bytes.data());
  std::size_t inLeft = bytes.size();
  char *outPtr = out.data();
  std::size_t outLeft = out.size();
  // Every Big5 character is at most three bytes of UTF-8, so the output never runs short.
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    return std::nullopt;
  // Keeps only the bytes iconv wrote.
  out.resize(out.size() - outLeft);
  return out;
}

bool isUnicodeWhiteSpace(char32_t c) {
  // 0xFEFF, the byte-order mark, counts as white space too.
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

} // namespace

std::optional<std::string> decodeFileText(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, bom.size()) == bom)
    bytes.remove_prefix(bom.size());
  // Plain ASCII always passes, so only files with non-UTF-8 bytes reach the converter.
  if (isValidUtf8(bytes))
    return std::string(bytes);
  return fromCodePage950(bytes);
}

bool isTokenSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string removeWhiteSpace(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  char32_t code;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8Sequence(text, i, code);
    if (length == 0) {
      // Not UTF-8: the byte is kept unless it separates tokens.
      if (!isTokenSeparator(text[i]))
        kept += text[i];
      ++i;
      continue;
    }
    // One-byte characters count as white only when they separate tokens, so other ASCII controls
    // stay; longer sequences are checked against the Unicode list.
    const bool white = length == 1 ? isTokenSeparator(text[i]) : isUnicodeWhiteSpace(code);
    if (!white)
      kept.append(text.substr(i, length));
    i += length;
  }
  return kept;
}

std::optional<std::string> readFileBytes(const std::string &path) {
  std::error_code error;
  // The error_code overload keeps a failed status query from throwing; it then reads as no
  // directory and the open below decides.
  if (std::filesystem::is_directory(path, error))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end sets eof and fail, which are expected; only bad marks a read error.
  if (in.bad())
    return std::nullopt;
  return bytes;
}

} // namespace analysis
