#include "shell/edition.h"

Edition MakeChineseEdition() { return Edition{"motorcycle", ChineseTexts(), true}; }
