#pragma once
#include "shell/edition.h"

Edition MakeEnglishEdition();
