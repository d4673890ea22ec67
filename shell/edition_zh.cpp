#include "shell/edition.h"

Edition MakeChineseEdition() { return Edition{.id = "motorcycle", .texts = ChineseTexts()}; }
