#pragma once
// Turn shares of a link (TRNPCT): the movement a vehicle takes at the link's downstream end.

namespace drovik {

struct EngineState;

// The first turn type 1..8 whose cumulative percentage on `link` exceeds 100 u; 0 when none.
int turnType(const EngineState &st, int link, float u);
// The last turn type with a share of its own on `link`; 4 (through) when the link has none.
int lastSharedTurn(const EngineState &st, int link);
// Turn type `turn` (1..7), or its variant turn + 8 when u falls below the variant's percentage.
int turnVariant(const EngineState &st, int link, int turn, float u);
// The percentage of turn type `turn` (1..8) on `link`, and of the variant turn + 8 of a turn 1..7.
int turnPercent(const EngineState &st, int link, int turn);
int variantPercent(const EngineState &st, int link, int turn);

} // namespace drovik
