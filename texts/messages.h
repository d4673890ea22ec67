#pragma once
// The texts of the messages that the computations, file readers and writers put into boxes and
// report pages, without Qt: "msg.Name" keys of the text sets, as UTF-8. They are the Chinese
// set's until the program installs the texts of the edition that runs.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace texts {

// The text of key with %1, %2, ... replaced by the values; a key the texts lack gives the key.
std::string Message(std::string_view key, std::initializer_list<std::string_view> values = {});

// Replaces the message texts (key to text) by those of an edition.
void UseMessages(std::unordered_map<std::string, std::string> messages);

// The text of an entry of a text set's data with its escapes \t, \n and \\ undone; none for a
// stray backslash.
std::optional<std::string> UnescapeText(std::string_view text);

// The "msg." entries of a text set's data ("key<TAB>text" lines, escapes \t, \n and \\); lines
// that are no entry are skipped, and a later line of a key replaces an earlier one (so a set
// followed by its overrides gives the overridden set).
std::unordered_map<std::string, std::string> ParseMessages(std::string_view data);

} // namespace texts
