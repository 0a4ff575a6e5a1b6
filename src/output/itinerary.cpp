#include "output/itinerary.h"

#include <cstddef>
#include <vector>

#include "output/pauses.h"
#include "route/cost_model.h"
#include "route/leg_time.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "text/saturating.h"
#include "text/text.h"

namespace kw {

namespace {

ItineraryEntry* NewEntry(ItineraryEntries& entries) {
  return entries.emplace_back(std::make_unique<ItineraryEntry>()).get();
}

// Frees `entry`, one of `entries`. Entries are freed newest first, so the
// search starts at the back.
void FreeEntry(ItineraryEntries& entries, const ItineraryEntry* entry) {
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].get() != entry) continue;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Unlinks x from the display list; it stays owned until the list is built
// again.
void RemoveDisplayEntry(Itinerary& it, ItineraryEntry* x) {
  if (x->prev != nullptr) x->prev->next = x->next;
  else it.displayHead = x->next;
  if (x->next != nullptr) x->next->prev = x->prev;
  else it.displayTail = x->prev;
  x->next = nullptr;
  x->prev = nullptr;
}

// Kilometres of the legs from `from` up to the route tail, added to the bands.
void AddLegs(Itinerary& it, ItineraryEntry* from, const PlaceReader& places, const SpeedTable& speeds) {
  for (ItineraryEntry* x = from; x != nullptr && x != it.routeTail; x = x->next) {
    ItineraryEntry* n = x->next;
    if (x->IsMarker() || n == nullptr) continue;
    places.ReadPlace(x->place, it.placeBuffer);
    for (const Connection& c : it.placeBuffer.connections) {
      if (c.neighbour == 0 || c.neighbour != n->place) continue;
      n->distance = SaturatingAdd(x->distance, c.length);
      n->time = SaturatingAdd(x->time, LegTime(c.length, c.roadType, speeds).hundredths);
      x->road = c.roadName;
      const int speed = c.roadType < kRoadTypeCount ? speeds.kmh[c.roadType] : 0;
      it.SpeedBandKm[static_cast<std::size_t>(SpeedBand(speed))] += c.length / 100.0;
    }
  }
  it.routeTail->road.clear();
}

}  // namespace

// Display copies keep routeNext pointers into this list, so after this call the display list must
// be freed or rebuilt before FindDirection uses it.
void FreeRouteList(Itinerary& it) {
  it.routeEntries.clear();
  it.routeHead = nullptr;
  it.routeTail = nullptr;
  it.previousTail = nullptr;
  it.JunctionEntry = nullptr;
  it.partialRoutes = 0;
}

void FreeDisplayList(Itinerary& it) {
  it.displayEntries.clear();
  it.displayHead = nullptr;
  it.displayTail = nullptr;
}

ItineraryEntry* NewDisplayEntry(Itinerary& it) { return NewEntry(it.displayEntries); }

// Nothing in the itinerary changes until the whole chain has been checked, which is what leaves it
// intact on false. The caller sets start and destination beforehand, and routeTail decides how the
// new part is joined.
bool BuildRouteList(Itinerary& it, std::span<const PlaceId> predecessor, const PlaceReader& places,
                    const SpeedTable& speeds) {
  // The chain runs from the destination back to the start; a chain that
  // leaves the table, reaches 0 early or runs longer than there are places
  // is not a route.
  std::vector<PlaceId> chain;
  PlaceId p = it.destination;
  chain.push_back(p);
  while (p != it.start) {
    if (p == 0 || p >= predecessor.size() || chain.size() > predecessor.size()) return false;
    p = predecessor[p];
    chain.push_back(p);
  }
  if (p == 0) return false;

  ItineraryEntry* const t = it.routeTail;
  it.previousTail = t;
  // Continued straight from the old destination, which is the same place as
  // the new start: its entry, with its time, distance and prev link, is the
  // new start entry.
  const bool joinsAtOldDestination = t != nullptr && !t->IsPause() && !t->IsOvernight();
  ItineraryEntry* newStart = t;
  if (joinsAtOldDestination) {
    t->road.clear();
  } else {
    newStart = NewEntry(it.routeEntries);
  }
  newStart->place = it.start;
  // The entries from the start on, each the routeNext of the one before.
  ItineraryEntry* last = newStart;
  // The last chain element is the start, which newStart already stands for. With chain {9, 5, 3}
  // the loop makes entry 5 and then 9; when start and destination are the same place it makes
  // none.
  for (std::size_t i = chain.size() - 1; i-- > 0;) {
    ItineraryEntry* e = NewEntry(it.routeEntries);
    e->place = chain[i];
    e->prev = last;
    last->next = e;
    last->routeNext = e;
    last = e;
  }
  it.routeTail = last;

  if (t == nullptr) {
    newStart->time = 0;
    newStart->distance = 0;
    it.routeHead = newStart;
    it.partialRoutes = 1;
  } else {
    ++it.partialRoutes;
    if (joinsAtOldDestination) {
      it.JunctionEntry = t;
    } else {
      const ItineraryEntry* before = t->prev;
      // Time runs on over a pause: arrival at 12000 and a pause of 3000 start the new part at
      // 15000. After an overnight stay it begins at 0 again, while the distance runs on in both
      // cases.
      newStart->time = t->IsPause() ? SaturatingAdd(before != nullptr ? before->time : 0, t->time) : 0;
      newStart->distance = before != nullptr ? before->distance : 0;
      t->next = newStart;
      t->routeNext = newStart;
      newStart->prev = t;
    }
  }
  // Comes last because it sums from the new start's time and distance and stops at the new
  // routeTail.
  AddLegs(it, newStart, places, speeds);
  return true;
}

// The old route is gone even when this returns false; only ContinueItinerary brings the former
// state back.
bool StartItinerary(Itinerary& it, PlaceId start, PlaceId destination, std::span<const PlaceId> predecessor,
                    const PlaceReader& places, const SpeedTable& speeds) {
  FreeDisplayList(it);
  FreeRouteList(it);
  it.SpeedBandKm = {};
  it.tripStart = start;
  it.start = start;
  it.destination = destination;
  return BuildRouteList(it, predecessor, places, speeds);
}

bool ContinueItinerary(Itinerary& it, PlaceId destination, std::int32_t pauseMinutes,
                       std::span<const PlaceId> predecessor, const PlaceReader& places,
                       const SpeedTable& speeds) {
  if (it.routeTail == nullptr || it.routeTail->IsMarker()) return false;
  const PlaceId oldStart = it.start;
  const PlaceId oldDestination = it.destination;
  const auto oldBands = it.SpeedBandKm;
  ItineraryEntry* const oldTail = it.routeTail;
  ItineraryEntry* const oldJunction = it.JunctionEntry;

  it.start = oldTail->place;
  it.destination = destination;
  it.JunctionEntry = oldTail;
  ItineraryEntry* stop = nullptr;
  if (pauseMinutes > 0) {
    stop = NewEntry(it.routeEntries);
    // 600 minutes is still a pause, stored as 60000; 601 becomes an overnight stay with time 0.
    if (pauseMinutes <= kLongestPauseMinutes) {
      stop->place = PauseMarker;
      stop->time = pauseMinutes * 100;
    } else {
      stop->place = OvernightMarker;
    }
    stop->prev = oldTail;
    oldTail->next = stop;
    // With a marker as the tail, BuildRouteList puts a second entry for the same place after it
    // instead of extending the old destination's entry.
    it.routeTail = stop;
  }
  if (!BuildRouteList(it, predecessor, places, speeds)) {
    if (stop != nullptr) {
      oldTail->next = nullptr;
      FreeEntry(it.routeEntries, stop);
    }
    it.routeTail = oldTail;
    it.start = oldStart;
    it.destination = oldDestination;
    it.JunctionEntry = oldJunction;
    return false;
  }
  // Saved only on success: after a failure, DropLastPartialRoute must still be able to undo the
  // earlier continuation.
  it.speedBandKmBeforeJunction = oldBands;
  it.startBeforeJunction = oldStart;
  return true;
}

// Undoes one continuation only: JunctionEntry is cleared, so a second call in a row does nothing.
// Display copies made before the call may still point at freed entries until BuildDisplayList
// runs.
void DropLastPartialRoute(Itinerary& it) {
  ItineraryEntry* j = it.JunctionEntry;
  if (j == nullptr) return;
  // The entries after the junction were made in list order: freed from the
  // last one back, each is the newest left.
  std::vector<const ItineraryEntry*> dropped;
  for (const ItineraryEntry* e = j->next; e != nullptr; e = e->next) dropped.push_back(e);
  for (auto e = dropped.rbegin(); e != dropped.rend(); ++e) FreeEntry(it.routeEntries, *e);
  j->next = nullptr;
  // The junction is the destination again: no leg leaves it.
  j->routeNext = nullptr;
  j->road.clear();
  it.routeTail = j;
  it.previousTail = nullptr;
  it.JunctionEntry = nullptr;
  it.destination = j->place;
  it.start = it.startBeforeJunction;
  if (it.partialRoutes > 1) --it.partialRoutes;
  it.SpeedBandKm = it.speedBandKmBeforeJunction;
}

namespace {

// The first place entry from `e` on, following `link`; nullptr when there is
// none.
const ItineraryEntry* SkipMarkers(const ItineraryEntry* e, ItineraryEntry* ItineraryEntry::*link) {
  while (e != nullptr && e->IsMarker()) e = e->*link;
  return e;
}

// Calls visit(x) for every place entry x strictly between displayHead and
// displayTail, in order; marker entries are skipped. visit may remove x from
// the display list.
template <typename Visit>
void ForEachInnerPlace(Itinerary& it, Visit visit) {
  if (it.displayHead == nullptr) return;
  ItineraryEntry* x = it.displayHead->next;
  while (x != nullptr && x != it.displayTail) {
    // Taken before visit, because RemoveDisplayEntry clears the links of x.
    ItineraryEntry* const next = x->next;
    if (x->IsPlace()) visit(*x);
    x = next;
  }
}

bool IsJunctionName(std::string_view name, bool caseSensitive) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos || slash + 1 > 5) return false;
  static constexpr std::array<std::string_view, 4> kWords = {"kreuz", "dreieck", "knoten", "verzweigung"};
  for (std::string_view w : kWords)
    if (PosFolded(w, name, caseSensitive) > 0) return true;
  return false;
}

// Whether the route comes back the way it came at x (an intermediate
// destination): the place before x on the route is the next place shown
// after it. A pause or stay inserted after x does not hide the turn.
bool TurnsBackAt(const ItineraryEntry& x) {
  // x is a display copy, and x.routeNext->prev is its original in the route list. The place before
  // is taken from there because CompressPlaces may already have unlinked it from the display. On a
  // route 4, 7, 4 the entry for 7 returns true.
  if (x.prev == nullptr || x.next == nullptr || x.routeNext == nullptr) return false;
  const ItineraryEntry* original = x.routeNext->prev;
  if (original == nullptr || original->prev == nullptr) return false;
  const ItineraryEntry* following = SkipMarkers(x.next, &ItineraryEntry::next);
  return following != nullptr && original->prev->place == following->place;
}

// Drops an entry whose leg continues the remembered road, unless a test below keeps it. With roads
// A7, A7, A7, A1 from the head on, the second and third can go, while the fourth, where A1 begins,
// stays. An empty road never counts as continued.
void CompressPlaces(Itinerary& it, const PlaceReader& places, bool caseSensitive) {
  if (it.displayHead == nullptr) return;
  RoadName remembered = it.displayHead->road;
  ForEachInnerPlace(it, [&](ItineraryEntry& x) {
    if (!(x.road == remembered) || remembered.empty()) {
      remembered = x.road;
      return;
    }
    const PlaceName raw = places.ReadRawName(x.place);
    const std::string_view n = raw.view();
    const bool keep = IsJunctionName(n, caseSensitive) || LastChar(n) == '+' ||
                      n.substr(0, 13) == u8"Grenzübergang"_cp || TurnsBackAt(x);
    if (!keep) RemoveDisplayEntry(it, &x);
  });
}

// Whether `part`, a stored name with a '$', names a part of the town or
// junction `other` names: the two agree up to the '$'.
bool IsPartOf(std::string_view part, std::string_view other) {
  const std::size_t dollar = part.find('$');
  return dollar != std::string_view::npos && other.size() >= dollar &&
         part.substr(0, dollar) == other.substr(0, dollar);
}

// Places of one town or junction that follow each other show once. An inner
// part goes into the place before it, which takes over the road leaving it;
// the start counts as such a place, so a route leaving its town through a
// second part shows the town once. Parts just before the destination go into
// the destination, which keeps its own arrival values; the place before them
// keeps the road that leads into the town.
void MergeDollarPlaces(Itinerary& it, const PlaceReader& places) {
  if (it.displayHead == nullptr || it.displayHead == it.displayTail) return;
  PlaceName remembered;
  if (it.displayHead->IsPlace()) remembered = places.ReadRawName(it.displayHead->place);
  ForEachInnerPlace(it, [&](ItineraryEntry& x) {
    const PlaceName raw = places.ReadRawName(x.place);
    if (IsPartOf(raw.view(), remembered.view())) {
      x.prev->road = x.road;
      RemoveDisplayEntry(it, &x);
    } else {
      remembered = raw;
    }
  });
  ItineraryEntry* const tail = it.displayTail;
  if (!tail->IsPlace()) return;
  const PlaceName destination = places.ReadRawName(tail->place);
  for (ItineraryEntry* x = tail->prev; x != nullptr && x != it.displayHead;) {
    ItineraryEntry* const before = x->prev;
    if (x->IsPlace()) {
      if (!IsPartOf(destination.view(), places.ReadRawName(x->place).view())) break;
      RemoveDisplayEntry(it, x);
    }
    x = before;
  }
}

}  // namespace

void BuildDisplayList(Itinerary& it, const PlaceReader& places, const Settings& settings) {
  FreeDisplayList(it);
  for (const ItineraryEntry* r = it.routeHead; r != nullptr; r = r->next) {
    ItineraryEntry* copy = NewDisplayEntry(it);
    *copy = *r;
    copy->next = nullptr;
    copy->prev = it.displayTail;
    if (it.displayTail != nullptr) it.displayTail->next = copy;
    else it.displayHead = copy;
    it.displayTail = copy;
  }
  if (it.displayHead == nullptr) return;

  if (settings.output.showPauses) {
    // Day segments between the overnight stays entered on continuing.
    std::vector<std::pair<ItineraryEntry*, ItineraryEntry*>> segments;
    // A, B, overnight, C, D gives the segments (A, B) and (C, D). They are collected before
    // anything is inserted, so new stays are not taken for segment ends.
    ItineraryEntry* segStart = it.displayHead;
    for (ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
      if (e->IsOvernight()) {
        if (segStart != nullptr && segStart != e) segments.emplace_back(segStart, e->prev);
        segStart = e->next;
      }
    }
    if (segStart != nullptr) segments.emplace_back(segStart, it.displayTail);
    for (auto& [from, to] : segments)
      if (from->IsPlace() && to->IsPlace())
        InsertOvernightStays(it, from, to, settings.pauses, settings.dailyDrivingLimit);
  }
  if (settings.output.compressPlaces) CompressPlaces(it, places, settings.search.caseSensitive);
  MergeDollarPlaces(it, places);
}

namespace {

constexpr std::array<int, 14> kRoadNamePositions = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Tests a 0-based find result as a 1-based position. Position 2 is not in the list, so '7' does
// not match 'A7/A1', where "7/" starts there.
bool PositionCounts(std::size_t pos0) {
  if (pos0 == std::string_view::npos) return false;
  const int pos = static_cast<int>(pos0) + 1;
  for (int p : kRoadNamePositions)
    if (p == pos) return true;
  return false;
}

// Looks for either name next to a slash in the other: 'A7' is found in 'A1/A7' as "/A7" at
// position 3. The slash keeps 'A1' from matching 'A10/E4'.
bool RoadNamesMatchOnce(std::string_view c, std::string_view r) {
  if (c == r) return true;
  const std::string cs = std::string(c) + "/";
  const std::string sc = "/" + std::string(c);
  const std::string rs = std::string(r) + "/";
  const std::string sr = "/" + std::string(r);
  return PositionCounts(r.find(cs)) || PositionCounts(r.find(sc)) || PositionCounts(c.find(rs)) ||
         PositionCounts(c.find(sr));
}

std::string_view CutBeforeEuropeanNumber(std::string_view s) {
  const std::size_t p = s.find("/E");
  return p == std::string_view::npos ? s : s.substr(0, p);
}

}  // namespace

bool RoadNamesMatch(std::string_view candidate, std::string_view reference) {
  candidate = candidate.substr(0, 40);
  reference = reference.substr(0, 40);
  if (candidate.empty() || reference.empty()) return false;
  if (RoadNamesMatchOnce(candidate, reference)) return true;
  // Second try without the European numbers: 'A1/E37' and 'A1/E22' agree on 'A1'.
  return RoadNamesMatchOnce(CutBeforeEuropeanNumber(candidate), CutBeforeEuropeanNumber(reference));
}

namespace {

// Depth-first walk along one road. path holds the place before the entry (1), the entry (2) and
// the places walked since, by depth; done ends all levels at once.
struct DirectionSearch {
  const PlaceReader& places;
  std::string_view road;
  std::array<PlaceId, kDirectionSearchDepth + 2> path{};
  PlaceId result = 0;
  int best = 0;
  bool done = false;
  int visits = 0;

  void Visit(PlaceId a, int d) {
    if (d > kDirectionSearchDepth || ++visits > kDirectionSearchVisits) {
      done = true;
      return;
    }
    path[static_cast<std::size_t>(d)] = a;
    Place place;
    places.ReadPlace(a, place);
    if (LastChar(place.name.view()) == '+') {
      result = a;
      done = true;
    }
    bool anyBranch = false;
    for (const Connection& c : place.connections) {
      if (done) break;
      if (c.neighbour == 0 || !RoadNamesMatch(c.roadName.view(), road)) continue;
      bool isNew = true;
      // A neighbour on the current path is not visited again, which stops loops. When it is the
      // place just left (k == d - 1), a is known to lie on the road, and the deepest such place
      // becomes the result. From entry 10 along 11 and 12, place 11 sets best to 2, then 12 sets
      // it to 3 and wins.
      for (int k = d - 1; k >= 1; --k) {
        if (c.neighbour != path[static_cast<std::size_t>(k)]) continue;
        isNew = false;
        if (k == d - 1 && d - 1 > best) {
          result = a;
          best = d - 1;
        }
        break;
      }
      if (isNew) {
        anyBranch = true;
        Visit(c.neighbour, d + 1);
      }
    }
    if (!done && !anyBranch && result == 0) result = a;
  }
};

}  // namespace

PlaceName FindDirection(const ItineraryEntry& entry, const PlaceReader& places) {
  // Follows routeNext, not next, so places left out of the display list still count. An entry
  // without a routeNext gets an empty name.
  const ItineraryEntry* r = SkipMarkers(entry.routeNext, &ItineraryEntry::routeNext);
  if (r == nullptr) return {};
  if (entry.road.empty() || entry.road == u8"Fähre"_cp) return places.ReadDisplayName(r->place);
  DirectionSearch search{places, entry.road.view()};
  // These two slots keep the search from running back over the way already driven, which is why
  // Visit begins at depth 3.
  search.path[1] = entry.prev != nullptr ? entry.prev->place : 0;
  search.path[2] = entry.place;
  search.Visit(r->place, 3);
  if (search.result == 0) return {};
  return places.ReadDisplayName(search.result);
}

}  // namespace kw
