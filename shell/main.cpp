// The desktop program, Chinese edition.
#include "shell/edition_zh.h"
#include "shell/run_desktop.h"

int main(int argc, char **argv) { return RunDesktop(argc, argv, MakeChineseEdition); }
