// The route on a map, on a video page of its own: the drawing of the roads
// around the route in half blocks, sized to the screen, with a title row and
// a legend and a scale bar, the names of the start, the destination and the
// larger towns in view; + and - zoom, the arrow keys move the view, any
// other key returns to the screen that was shown before.
#pragma once

#include "map/map_file.h"
#include "output/itinerary.h"
#include "output/place_reader.h"

namespace kw {

struct Toolkit;

// Shows the page and follows its keys until one leaves it. The itinerary's display list must be
// built. A map without coordinates shows why there is no drawing.
void ShowRouteMapPage(Toolkit& tk, const MapFile& map, const Itinerary& it, const PlaceReader& places);

}  // namespace kw
