#include "english/edition_en.h"

Edition MakeEnglishEdition() { return Edition{"pellwick", EnglishTexts(), false}; }
