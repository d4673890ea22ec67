/*
 * Builds one deck from a seed in a single pass. A Generator draws the number of intersections,
 * creates the corridor's links in a fixed order, and draws each link's geometry. It may then lay a
 * bus line along the eastbound links, and finally writes the cards in type order as newline-joined
 * lines. Link ids are their positions in creation order, so the link, turn, lane, bus and signal
 * cards all use one numbering. Every value comes from one mt19937 stream, so adding, removing or
 * reordering a pick call changes every later value of a seed's deck.
 */
#include "support/random_deck.h"

#include "support/deck_card.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

namespace drovik::testing {

namespace {

// Travel direction of a link; turnLeft and turnRight rotate it to find the turn's receiving node.
enum Heading { east, west, north, south };

// The corridor's end sources. The north and south sources of intersection n are 52+2(n-1) and
// 53+2(n-1), so all sources form the run 50..lastSource() that the demand cards walk.
constexpr int kWestSource = 50, kEastSource = 51;

// A stop of kind 1 gets 1 or 2 berths, kind 2 gets 1 to 3, and kind 0 none; position is in metres
// from the link's start.
struct BusStop {
  int kind = 0; // 0 zone; 1 curb; 2 berths
  int berths = 0, position = 0, meanDwell = 0;
};

// One direction of one road. Approaches end at an intersection and get bays, turning shares and
// three-way lane movements; the other links leave towards a source.
struct Link {
  int id = 0, from = 0, to = 0;
  Heading heading = east;
  bool approach = false; // ends at an intersection
  bool base = false;
  int lanes = 1, leftBayLanes = 0;
  int length = 0, rightBay = 0, leftBay = 0; // m
  int speed = 50;                            // km/h
  int laneWidth = 35, lane7Width = 0;        // 0.1 m
  bool motorcycleLane = false;
  int left = 0, right = 0; // turning percentages
  int pocket = 0;          // m
  int busLane = 0;         // reserved bus lane, 0 none
  std::vector<BusStop> stops;
};

class Generator {
public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  // Order matters: drawLinks needs the links, drawBusLine lengthens links and reads pocket and
  // rightBay, and write makes further draws.
  RandomDeck build() {
    nodes_ = pick(1, 3);
    makeLinks();
    drawLinks();
    bus_ = pick(0, 1) == 1;
    if (bus_)
      drawBusLine();
    deck_.runs = pick(1, 2);
    deck_.period1 = pick(60, 180);
    deck_.period2 = pick(60, 180);
    write();
    return deck_;
  }

private:
  // Inclusive at both ends, e.g. pick(1, 3) gives 1, 2 or 3. A fresh distribution draws from the
  // shared engine each call.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // True when a 1..100 draw is at most percent, e.g. chance(35) for draws 1..35.
  bool chance(int percent) { return pick(1, 100) <= percent; }

  int northSource(int node) const { return 52 + 2 * (node - 1); }
  int southSource(int node) const { return 53 + 2 * (node - 1); }
  int lastSource() const { return southSource(nodes_); }

  // The node beyond intersection `node` in direction `h`.
  int beyond(int node, Heading h) const {
    // With three intersections, beyond(2, east) is 3 and beyond(3, east) is 51; north and south
    // always lead to the node's own sources.
    switch (h) {
    case east:
      return node == nodes_ ? kEastSource : node + 1;
    case west:
      return node == 1 ? kWestSource : node - 1;
    case north:
      return northSource(node);
    case south:
      return southSource(node);
    }
    return 0;
  }

  // The returned reference holds only until the next add, since push_back may reallocate, so
  // callers set base at once.
  Link &add(int from, int to, Heading h, bool approach) {
    Link l;
    l.id = int(links_.size()) + 1;
    l.from = from;
    l.to = to;
    l.heading = h;
    l.approach = approach;
    links_.push_back(l);
    return links_.back();
  }

  // One intersection gives 8 links: approaches 1 from 50, 2 from 51, 3 from 52 and 4 from 53, then
  // exits 5 to 52, 6 to 53, 7 to 50 and 8 to 51. Between intersections the east-west links are the
  // next node's approaches, so only the two outer exits follow the loop. An intersection's base
  // link is its eastbound approach, and a source's base link is its exit.
  void makeLinks() {
    for (int n = 1; n <= nodes_; ++n) {
      add(beyond(n, west), n, east, true).base = true;
      add(beyond(n, east), n, west, true);
      add(northSource(n), n, south, true);
      add(southSource(n), n, north, true);
      add(n, northSource(n), north, false).base = true;
      add(n, southSource(n), south, false).base = true;
    }
    add(1, kWestSource, west, false).base = true;
    add(nodes_, kEastSource, east, false).base = true;
  }

  void drawLinks() {
    for (Link &l : links_) {
      l.lanes = pick(1, 3);
      l.speed = pick(35, 60);
      l.length = l.approach ? pick(120, 500) : pick(150, 400);
      l.laneWidth = pick(28, 38);
      l.motorcycleLane = chance(35);
      l.lane7Width = l.motorcycleLane ? pick(20, 35) : 0;
      if (!l.approach)
        continue;
      if (chance(40)) {
        l.leftBayLanes = pick(1, 2);
        // With at least 120 m the upper bound is a third of the link; max keeps the range
        // non-empty.
        l.leftBay = pick(20, std::max(20, l.length / 3));
      }
      if (chance(30))
        l.rightBay = pick(25, std::max(25, l.length / 3));
      if (chance(15)) {
        l.pocket = pick(10, 30);
        // The right bay must exceed the pocket by at least 20 m, which the engine otherwise stops
        // on.
        if (l.rightBay > 0)
          l.rightBay = std::max(l.rightBay, l.pocket + 20);
      }
      // At most six lanes at the stop line.
      while (l.lanes + l.leftBayLanes + (l.rightBay > 0) + (l.pocket > 0) > 6)
        --l.leftBayLanes;
      // The trimming above gives, e.g., 3 lanes + 2 left-bay lanes + bay + pocket = 7, so one
      // left-bay lane is left; it never drops below zero, because lanes, bay and pocket add up to
      // at most 5.
      if (l.leftBayLanes == 0)
        l.leftBay = 0;
      // Each turn is at most 30 %, so the through share written on card 25 stays at least 40 %.
      l.left = pick(0, 30);
      l.right = pick(0, 30);
    }
  }

  // Line 1 from the west source through every intersection to the east source.
  void drawBusLine() {
    // Eastbound links were added west to east, so route_ runs from the west source to the east
    // one.
    for (Link &l : links_) {
      if (l.heading != east)
        continue;
      route_.push_back(l.id);
      // Growing a link keeps the bays drawn earlier valid, since they only shrink relative to it.
      l.length = std::max(l.length, 250);
      const int stops = l.length >= 400 && chance(40) ? 2 : 1;
      for (int k = 1; k <= stops; ++k) {
        BusStop stop;
        stop.kind = pick(0, 2);
        stop.berths = stop.kind == 2 ? pick(1, 3) : stop.kind == 1 ? pick(1, 2) : 0;
        // One stop sits at 45 % of the link, and two sit at 25 % and 55 %; e.g. a 400 m link gets
        // stops at 100 and 220 m.
        stop.position = l.length * (stops == 1 ? 45 : k == 1 ? 25 : 55) / 100;
        stop.meanDwell = pick(5, 30);
        l.stops.push_back(stop);
      }
      // A reserved lane leaves at least one full lane to the other traffic.
      if (l.lanes >= 2 && chance(25))
        l.busLane = 1 + (l.pocket > 0 ? 1 : 0) + (l.rightBay > 0 ? 1 : 0);
    }
    headway_ = pick(60, 240);
  }

  // Lane movements of an approach: a right-side bay for right turns, the full lanes, left-bay
  // lanes for left turns.
  void laneCards(const Link &l) {
    // Exits carry code 4 on every lane, plus lane 7 when they have a motorcycle lane.
    if (!l.approach) {
      for (int lane = 1; lane <= l.lanes; ++lane)
        out({18, l.id, lane, 4});
      if (l.motorcycleLane)
        out({18, l.id, 7, 4});
      return;
    }
    // Lanes are numbered from the right: pocket, right bay, full lanes, left-bay lanes. E.g. a
    // pocket, a bay, 2 lanes and 1 left-bay lane give lanes 1–2 code 6, lanes 3–4 code 4 and lane
    // 5 code 2.
    int lane = 1;
    if (l.pocket > 0)
      out({18, l.id, lane++, 6});
    if (l.rightBay > 0)
      out({18, l.id, lane++, 6});
    for (int k = 1; k <= l.lanes; ++k, ++lane) {
      std::vector<int> codes;
      // The last full lane takes left turns only when there is no left bay, and the first takes
      // right turns only when there is no bay or pocket.
      if (k == l.lanes && l.leftBayLanes == 0)
        codes.push_back(2);
      codes.push_back(4);
      if (k == 1 && l.rightBay == 0 && l.pocket == 0)
        codes.push_back(6);
      std::vector<int> c = {18, l.id, lane};
      c.insert(c.end(), codes.begin(), codes.end());
      out(c);
    }
    for (int k = 1; k <= l.leftBayLanes; ++k, ++lane)
      out({18, l.id, lane, 2});
    if (l.motorcycleLane)
      out({18, l.id, 7, 2, 4, 6});
  }

  // Cards appear in the deck in the order out is called.
  void out(const std::vector<int> &fields) { lines_.push_back(card(fields)); }

  void write() {
    out({1, 2, 0, deck_.runs, 1});
    out({2, deck_.period1, deck_.period2});
    out({3, pick(0, 1), pick(1000, 99999), pick(1000, 99999)});
    for (const Link &l : links_)
      out({4, l.id, l.from, l.to, 0, l.base ? 1 : 0});
    // For node 1's eastbound approach in a one-node deck, the receiving nodes are 52 (left), 51
    // (through) and 53 (right).
    for (const Link &l : links_)
      if (l.approach)
        out({5, l.id, 0, beyond(l.to, turnLeft(l.heading)), 0, beyond(l.to, l.heading), 0,
             beyond(l.to, turnRight(l.heading))});
    if (bus_) {
      out({6, 1, kWestSource});
      out({7, 1, 1, 3600, headway_});
      std::vector<int> c = {8, 1};
      c.insert(c.end(), route_.begin(), route_.end());
      out(c);
    }
    for (const Link &l : links_)
      linkCards(l);
    // The shares sum to 100 on every link; exits have no turns, so their through share is 100.
    for (const Link &l : links_)
      out({25, l.id, 0, l.left, 0, 100 - l.left - l.right, 0, l.right, 0, 0});
    for (const Link &l : links_)
      extras(l);
    signalCards();
    // For both periods and each source; mc is drawn first, so the last two values never sum past
    // 100.
    for (int p = 1; p <= 2; ++p)
      for (int n = kWestSource; n <= lastSource(); ++n) {
        const int mc = pick(20, 80);
        out({60, p, n, pick(0, chance(20) ? 1500 : 600), mc, pick(0, 100 - mc)});
      }
    out({99});
    std::ostringstream text;
    for (const std::string &line : lines_)
      text << line << "\n";
    deck_.text = text.str();
    std::ostringstream what;
    what << nodes_ << " intersection(s), " << links_.size() << " links, " << deck_.runs
         << " run(s) of " << deck_.period1 << " + " << deck_.period2 << " s"
         << (bus_ ? ", a bus line" : "");
    deck_.summary = what.str();
  }

  static Heading turnLeft(Heading h) {
    return h == east ? north : h == west ? south : h == north ? west : east;
  }
  static Heading turnRight(Heading h) {
    return h == east ? south : h == west ? north : h == north ? east : west;
  }

  void linkCards(const Link &l) {
    out({15, l.id, l.approach ? 1 : 0, l.lanes, l.leftBayLanes, l.speed});
    if (l.approach && chance(30))
      out({16, l.id, 1});
    out({17, l.id, l.length, l.rightBay, l.leftBay, l.pocket});
    laneCards(l);
    const int stops = int(l.stops.size());
    if (l.motorcycleLane || stops > 0)
      out({19, l.id, stops, l.busLane, 0, l.motorcycleLane ? 1 : 0});
    for (int k = 1; k <= stops; ++k) {
      const BusStop &stop = l.stops[std::size_t(k - 1)];
      out({20, l.id, k, stop.berths, stop.kind == 1 ? 1 : 0, stop.position});
      out({21, l.id, k, 1});
      out({22, l.id, k, stop.meanDwell});
    }
    out({23, l.id, l.laneWidth, 0, 0, 0, l.lane7Width});
  }

  void extras(const Link &l) {
    if (!l.approach)
      return;
    // Approaches only; exits make no draws here.
    if (chance(30))
      out({29, l.id, 2, 100, std::min(50, l.length / 2), 1, 15, std::min(100, l.length - 10), 2,
           100});
    if (chance(30))
      out({30, l.id, pick(0, 60), 0, l.length});
  }

  void signalCards() {
    out({50, 1, 5, 3600});
    for (int n = 1; n <= nodes_; ++n)
      out({51, 1, n, 2, 1, n == 1 ? 0 : pick(0, 60), 0});
    for (int n = 1; n <= nodes_; ++n)
      for (int phase = 1; phase <= 2; ++phase)
        out({52, 1, n, phase, pick(100, 400), pick(30, 40), pick(10, 30)});
    // The fourth field is 1 for east-west approaches and 2 for north-south ones, matching the two
    // phases per node above.
    for (int n = 1; n <= nodes_; ++n)
      for (const Link &l : links_)
        if (l.approach && l.to == n)
          out({53, 1, n, l.heading == east || l.heading == west ? 1 : 2, l.id, 8});
  }

  std::mt19937 rng_;
  int nodes_ = 1;
  bool bus_ = false;
  int headway_ = 0;
  std::vector<int> route_;
  std::vector<Link> links_;
  std::vector<std::string> lines_;
  RandomDeck deck_;
};

} // namespace

// A fresh Generator per call, so nothing carries over between decks.
RandomDeck randomDeck(std::uint32_t seed) { return Generator(seed).build(); }

} // namespace drovik::testing
