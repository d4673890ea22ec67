#pragma once
// What sets the two editions of the desktop program apart. Each edition's main builds one and
// hands it to the shared code; nothing else in the code asks which edition runs.

#include "texts/text_set.h"

#include <QString>

struct Edition {
  // The program's name: names its share folder and its private folders.
  QString id;
  TextSet texts;
  // The simulation menu of the analysis windows offers the data check.
  bool hasDataCheck = true;
};

Edition MakeChineseEdition();
