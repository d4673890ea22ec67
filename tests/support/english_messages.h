#pragma once
// The message texts of the English edition for tests without Qt: the Chinese set with the
// English one over it, read from the sources.

#include "texts/messages.h"

#include <fstream>
#include <iterator>
#include <string>

inline void UseEnglishMessages() {
  auto read = [](const char *path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  texts::UseMessages(texts::ParseMessages(read(TEXTS_DIR "/zh.tsv") + read(TEXTS_DIR "/en.tsv")));
}
