/*
 * Unit tests for parsing, overriding and missing-key tracking in text sets, for the two compiled
 * sets, and for the Qt-free message lookup with its %n filling and its process-wide installed set.
 */
#include "texts/text_set.h"

#include "texts/messages.h"

#include <gtest/gtest.h>

TEST(TextSet, ReadsKeysTextsAndEscapes) {
  QStringList errors;
  // Comment and blank lines are skipped. The escapes give one, a tab, two, a line break, three and
  // a backslash, and c has an empty text.
  const TextSet set = TextSet::Parse("# note\n\na.b\tone\\ttwo\\nthree\\\\\nc\t\n", &errors);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(set.Get("a.b"), "one\ttwo\nthree\\");
  EXPECT_EQ(set.Get("c"), "");
}

TEST(TextSet, RefusesBadLines) {
  // Each sample has one fault: no tab, an empty key, an unknown escape, a trailing backslash or a
  // repeated key. Each must give exactly one error.
  const char *bad[] = {"no tab here\n", "\tno key\n", "k\tbad \\q escape\n", "k\tend \\\n",
                       "k\tone\nk\ttwo\n"};
  for (const char *data : bad) {
    QStringList errors;
    TextSet::Parse(data, &errors);
    EXPECT_EQ(errors.size(), 1) << data;
  }
}

TEST(TextSet, RemembersMissingKeys) {
  QStringList errors;
  const TextSet set = TextSet::Parse("a\tA\n", &errors);
  // An absent key comes back as itself and is recorded as missing.
  EXPECT_EQ(set.Get("nothing"), "nothing");
  EXPECT_EQ(set.MissingKeys(), QStringList{"nothing"});
}

TEST(TextSet, OverridesOnlyKeysOfTheBase) {
  QStringList errors;
  TextSet base = TextSet::Parse("a\tA\nb\tB\n", &errors);
  // z is reported and ignored, while b keeps its base key with the new text.
  base.Override(TextSet::Parse("b\tbee\nz\tzed\n", &errors), &errors);
  EXPECT_EQ(errors, QStringList{"z is not in the base set"});
  EXPECT_EQ(base.Get("a"), "A");
  EXPECT_EQ(base.Get("b"), "bee");
}

TEST(CompiledTextSets, EnglishDiffersOnlyWhereItSays) {
  const TextSet zh = ChineseTexts();
  const TextSet en = EnglishTexts();
  EXPECT_EQ(zh.Keys(), en.Keys());
  EXPECT_EQ(zh.Get("MainForm.Caption"), QString::fromUtf8("Vantorik—機車專用道分析"));
  EXPECT_EQ(en.Get("MainForm.Caption"), "ZEV-Motorcycle Lane Analysis");
  // A key that en.tsv leaves out keeps its Chinese text.
  EXPECT_EQ(en.Get("msg.ErrorCaption"), QString::fromUtf8("錯誤訊息視窗"));
}

// The Qt-free code's messages: the Chinese set until an edition gives its own, with the values
// put in for %1, %2 ...
TEST(Messages, ChineseUntilTheEditionGivesItsOwn) {
  const TextSet zh = ChineseTexts();
  for (const QString &key : zh.Keys()) {
    if (key.startsWith("msg.")) {
      EXPECT_EQ(QString::fromStdString(texts::Message(key.toStdString())), zh.Get(key))
          << key.toStdString();
    }
  }
  EXPECT_EQ(texts::Message("msg.TableShort", {"RQFsf.ini", "121", "3"}),
            "RQFsf.ini檔的數值不足：需要121個，只讀到3個");

  // Message lookup is process-wide state, so the English set is installed here and the Chinese one
  // is restored at the end for later tests.
  UseMessagesOf(EnglishTexts());
  EXPECT_EQ(texts::Message("msg.TableShort", {"RQFsf.ini", "121", "3"}),
            "The file RQFsf.ini is too short: it needs 121 values and holds only 3.");
  EXPECT_EQ(texts::Message("msg.InputNotANumber", {"PHF"}),
            "The value \"%2\" of PHF is not a number.")
      << "a marker without a value stays";
  EXPECT_EQ(texts::Message("msg.NoSuchMessage"), "msg.NoSuchMessage");
  UseMessagesOf(zh);
}

TEST(Messages, LaterLinesOfAKeyReplaceEarlierOnes) {
  const auto messages =
      texts::ParseMessages("# note\nmsg.A\tone\\ttwo\nForm.B\tnot a message\nmsg.A\tthree\r\n"
                           "msg.Bad\tend \\\n");
  // Only msg.A survives, because Form.B lacks the msg. prefix and msg.Bad ends in a stray
  // backslash. The second msg.A, with its carriage return stripped, wins.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.at("msg.A"), "three");
}
