#pragma once
// A global operator new that counts: a test program built with counting_new.cpp can tell how
// many allocations a piece of code made. The replacement lives in its own source file so that no
// allocation is inlined against it.

namespace drovik::testing {

// Allocations made through operator new since the program started.
long allocationCount();

} // namespace drovik::testing
