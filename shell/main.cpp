// The desktop program, Chinese edition.
#include "shell/edition.h"
#include "shell/run_desktop.h"

int main(int argc, char **argv) { return RunDesktop(argc, argv, MakeChineseEdition); }
