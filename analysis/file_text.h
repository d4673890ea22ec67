// The text of the desktop program's own files (project records, file lists): written in UTF-8,
// read as UTF-8 or, for files from older systems, as Big5 (code page 950). Without Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// The file's bytes as UTF-8: unchanged (less a leading byte-order mark) when they are valid
// UTF-8, else converted from code page 950. Empty when they are neither.
std::optional<std::string> decodeFileText(std::string_view bytes);

// White space as the readers of these files split on it: blank, tab, CR, LF, VT and FF.
bool isTokenSeparator(char c);

// The UTF-8 text without any white space: the separators above and every other white-space
// character (no-break space, ideographic space U+3000, line and paragraph separators ...), so
// that a free text is always one token ("Wang Da Ming" gives "WangDaMing").
std::string removeWhiteSpace(std::string_view text);

// The whole file at path, or empty when it cannot be read.
std::optional<std::string> readFileBytes(const std::string &path);

} // namespace analysis
