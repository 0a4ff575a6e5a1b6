#include "output/pauses.h"

#include "text/cp437.h"
#include "text/saturating.h"
#include "text/text.h"

namespace kw {

namespace {

// The road of an entry belongs to the leg that starts there. Once a marker stands directly behind
// the entry, the leg no longer counts as a ferry.
bool IsFerryLeg(const ItineraryEntry& e) {
  return e.road == u8"Fähre"_cp && e.next != nullptr && e.next->IsPlace();
}

// Inserts a new entry directly before `before` in the display list.
ItineraryEntry* InsertBefore(Itinerary& it, ItineraryEntry* before, std::uint16_t marker) {
  ItineraryEntry* e = NewDisplayEntry(it);
  e->place = marker;
  e->next = before;
  e->prev = before->prev;
  if (before->prev != nullptr) before->prev->next = e;
  else it.displayHead = e;
  before->prev = e;
  return e;
}

// Driving half hours of first..last: the last entry's time less the pauses
// before it.
std::int32_t DrivingHalfHours(const ItineraryEntry* first, const ItineraryEntry* last) {
  std::int32_t h = HalfHours(last->Minutes());
  for (const ItineraryEntry* p = first; p != nullptr && p != last; p = p->next)
    if (p->IsPause()) h -= HalfHours(p->Minutes());
  return h;
}

// Whether place entry e is the start of a continuation after a pause: the
// same place at the same distance as the place before the pauses in front
// of it. Driving there takes no time, so it is one stop with that place.
bool ContinuesTheStopBefore(const ItineraryEntry& e) {
  if (!e.IsPlace() || e.prev == nullptr || !e.prev->IsPause()) return false;
  const ItineraryEntry* r = e.prev;
  while (r != nullptr && r->IsPause()) r = r->prev;
  return r != nullptr && r->IsPlace() && r->place == e.place && r->distance == e.distance;
}

// The length of the pauses that stand directly before entry q, a pause
// inserted there would follow at once: a user's stop on continuing (across
// the continuation's start, the same stop) or a pause of the table inserted
// earlier.
std::int32_t PausesJustBefore(const ItineraryEntry* q) {
  std::int32_t acc = 0;
  for (const ItineraryEntry* p = q->prev; p != nullptr; p = p->prev) {
    if (p->IsPause()) acc = SaturatingAdd(acc, p->time);
    else if (!ContinuesTheStopBefore(*p)) break;
  }
  return acc;
}

}  // namespace

void InsertOvernightStays(Itinerary& it, ItineraryEntry* segStart, ItineraryEntry* segEnd,
                          const PauseTable& pauses, std::uint8_t dailyLimit) {
  const std::int32_t limit = dailyLimit;
  std::int32_t h = DrivingHalfHours(segStart, segEnd);
  ItineraryEntry* dayStart = segStart;
  ItineraryEntry* cut = segStart;
  // Every round ends a day further along the segment; the count of entries
  // bounds the rounds even for a list that does not behave.
  std::size_t rounds = 0;
  for (const ItineraryEntry* e = segStart; e != nullptr; e = e->next) ++rounds;
  while (h > limit && rounds-- > 0) {
    cut = dayStart;
    while (cut->next != nullptr && limit > cut->Minutes() / 30) cut = cut->next;
    // A single leg longer than a day would stop at the entry right behind the last stay; stepping
    // on avoids two stays in a row.
    if (cut->prev != nullptr && cut->prev->IsOvernight()) cut = cut->next;
    if (cut == nullptr || cut == segStart) {
      cut = segEnd->prev != nullptr ? segEnd->prev : segEnd;
      break;
    }
    ItineraryEntry* o = InsertBefore(it, cut, OvernightMarker);
    // Restarts the clock at the last place before the stay, with pauses next to the stay taken off
    // too. If that place is at 46000 and the cut at 50000, the cut becomes 4000, or 40 minutes.
    std::int32_t acc = 0;
    const ItineraryEntry* q = o->prev;
    while (q != nullptr && q->IsPause()) {
      acc = SaturatingAdd(acc, q->time);
      q = q->prev;
    }
    if (q != nullptr) acc = SaturatingAdd(acc, q->time);
    for (ItineraryEntry* e = cut; e != nullptr; e = e->next) {
      if (e->IsPlace()) e->time = SaturatingSub(e->time, acc);
      if (e == segEnd) break;
    }
    // The day ends at the last place before the stay; a pause entered there
    // on continuing belongs to the day but does not end its driving.
    ItineraryEntry* dayEnd = o->prev;
    while (dayEnd != nullptr && dayEnd->IsPause() && dayEnd != dayStart) dayEnd = dayEnd->prev;
    // Must come after the times were restarted: the pauses raise the time of dayEnd but not of
    // cut, so acc would otherwise be too large.
    InsertPauses(it, dayStart, dayEnd, pauses);
    dayStart = cut;
    h = DrivingHalfHours(cut, segEnd);
  }
  InsertPauses(it, cut, segEnd, pauses);
}

void InsertPauses(Itinerary& it, ItineraryEntry* dayStart, ItineraryEntry* dayEnd, const PauseTable& pauses) {
  if (dayStart == nullptr || dayEnd == nullptr) return;
  std::int32_t d = HalfHours(dayEnd->Minutes());
  for (const ItineraryEntry* p = dayStart; p != nullptr; p = p->next) {
    if (p->IsPause()) d -= HalfHours(p->Minutes());
    if (IsFerryLeg(*p)) d -= HalfHours(SaturatingSub(p->next->time, p->time) / 100);
    if (p == dayEnd) break;
  }
  if (d > static_cast<std::int32_t>(PauseTable::kRows)) d = PauseTable::kRows;
  if (d <= 0) return;

  for (const PauseSlot& slot : pauses.rows[static_cast<std::size_t>(d - 1)]) {
    if (slot.minutes == 0) continue;
    const std::int32_t dur = slot.minutes * 100;
    std::int32_t due = slot.dueHalfHours * 30;
    ItineraryEntry* q = dayStart;
    while (true) {
      if (!q->IsOvernight() && q->Minutes() >= due) break;
      if (q->next == nullptr) break;
      if (IsFerryLeg(*q)) due = SaturatingAdd(due, SaturatingSub(q->next->time, q->time) / 100);
      q = q->next;
    }
    // The stopping point is a place; the walk ends on a pause only when the
    // pause alone reaches the due time, and then the place after it counts.
    // The pauses standing directly before and after it are the break
    // already taken there.
    if (q->IsPause() && q->next != nullptr) q = q->next;
    std::int32_t acc = PausesJustBefore(q);
    while (q->next != nullptr && q->next->IsPause()) {
      q = q->next;
      acc = SaturatingAdd(acc, q->time);
    }
    if (dur > acc) {
      InsertBefore(it, q, PauseMarker)->time = dur;
      for (ItineraryEntry* e = q; e != nullptr; e = e->next) {
        if (e->IsPlace()) e->time = SaturatingAdd(e->time, dur);
        if (e == dayEnd) break;
      }
    }
  }
}

std::string PauseLineText(const ItineraryEntry& pause) {
  return Spaces(23) + "-- " + LongToStr(pause.Minutes()) + " min Pause --";
}

std::string OvernightLineText() { return Spaces(21) + std::string(u8"---- Übernachtung ----"_cp); }

}  // namespace kw
