/*
 * Builds the Chinese edition from its program id and the Chinese texts.
 */
#include "shell/edition_zh.h"

Edition MakeChineseEdition() { return Edition{.id = "motorcycle", .texts = ChineseTexts()}; }
