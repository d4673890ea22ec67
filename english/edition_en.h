/*
 * Declares the factory of the English edition's settings.
 */
#pragma once
#include "analysis/edition.h"

Edition MakeEnglishEdition();
