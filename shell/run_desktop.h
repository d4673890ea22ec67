#pragma once
// The start of the desktop program, shared by both editions.

struct Edition;

int RunDesktop(int argc, char **argv, Edition (*makeEdition)());
