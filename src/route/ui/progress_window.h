// The route search on the screen: the window "Weg wird bestimmt" with the
// two places and the cost reached so far, Esc to cancel, and the message
// "Ort ist nicht erreichbar".
#pragma once

#include <cstdint>

#include "map/map_file.h"
#include "route/route_search.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

class RouteProgressWindow final : public RouteSearchObserver {
 public:
  RouteProgressWindow(Toolkit& tk, const MapFile& map) : tk_(tk), map_(map) {}
  // With the search's state and the user's speeds, the message for an
  // unreachable destination says so when only the avoided roads lead there.
  RouteProgressWindow(Toolkit& tk, const MapFile& map, const RouteState& state, const SpeedTable& speeds)
      : tk_(tk), map_(map), state_(&state), speeds_(&speeds) {}

  void SearchStarted(PlaceId start, PlaceId destination) override;
  void SettlingStarted() override;
  bool CancelRequested() override;
  void PlaceSettled(PlaceId place, std::int32_t cost) override;
  void DestinationUnreachable(PlaceId destination) override;
  void SearchFinished(bool found) override;

 private:
  Toolkit& tk_;
  const MapFile& map_;
  const RouteState* state_ = nullptr;
  const SpeedTable* speeds_ = nullptr;
  PlaceId start_ = 0;
  bool open_ = false;
};

// RouteSearch with the progress window; true when the destination was reached.
bool RouteSearchOnScreen(Toolkit& tk, MapFile& map, const Settings& settings, const RouteWeights& weights,
                         RouteState& state, PlaceId start, PlaceId destination);

}  // namespace kw
