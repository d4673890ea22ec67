#pragma once
// The Chinese edition: the shared rules with the Chinese text set.
#include "analysis/edition.h"

Edition MakeChineseEdition();
