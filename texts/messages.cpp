/*
 * Keeps one process-wide map of message texts behind a mutex, starting from the Chinese data
 * parsed on first use. Message looks keys up and fills %1 to %9, and UseMessages swaps the whole
 * map. ParseMessages and UnescapeText read the tab-separated text-set format.
 */
#include "texts/messages.h"

#include <mutex>
#include <optional>

namespace texts {

extern const std::string_view kChineseTextData;

std::optional<std::string> UnescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape, so the whole text is refused.
    if (++i == text.size())
      return std::nullopt;
    switch (text[i]) {
    case 't':
      out += '\t';
      break;
    case 'n':
      out += '\n';
      break;
    case '\\':
      out += '\\';
      break;
    default:
      return std::nullopt;
    }
  }
  return out;
}

namespace {

struct Installed {
  std::mutex lock;
  std::unordered_map<std::string, std::string> messages = ParseMessages(kChineseTextData);
};

Installed &installed() {
  // The function-local static builds the map on the first Message or UseMessages call.
  static Installed texts;
  return texts;
}

// Qt's rule for %1 ... %9: a marker without a value stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For %2 with values {RQFsf.ini, 121, 3}, n is 1 and 121 goes in. With a single value, n is
    // not below the size, so %2 stays.
    const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
    if (text[i] == '%' && n < values.size()) {
      out += values.begin()[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace

std::string Message(std::string_view key, std::initializer_list<std::string_view> values) {
  Installed &texts = installed();
  const std::lock_guard guard(texts.lock);
  const auto it = texts.messages.find(std::string(key));
  // An unknown key is returned as its own text, so a missing entry shows up as the key.
  return it == texts.messages.end() ? std::string(key) : Fill(it->second, values);
}

void UseMessages(std::unordered_map<std::string, std::string> messages) {
  Installed &texts = installed();
  const std::lock_guard guard(texts.lock);
  texts.messages = std::move(messages);
}

std::unordered_map<std::string, std::string> ParseMessages(std::string_view data) {
  std::unordered_map<std::string, std::string> messages;
  while (!data.empty()) {
    const std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    // With no newline left, the last line takes the rest and data empties, which ends the loop.
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (!line.starts_with("msg.") || tab == std::string_view::npos)
      continue;
    // Entries with a bad escape are dropped, and insert_or_assign lets a later line of a key win.
    if (std::optional<std::string> text = UnescapeText(line.substr(tab + 1)))
      messages.insert_or_assign(std::string(line.substr(0, tab)), std::move(*text));
  }
  return messages;
}

} // namespace texts
