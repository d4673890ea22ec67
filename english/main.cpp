// The desktop program, English edition.
#include "english/edition_en.h"
#include "shell/run_desktop.h"

int main(int argc, char **argv) { return RunDesktop(argc, argv, MakeEnglishEdition); }
