// The importer's nearest-point lookup is the shared one of the map tools.
#pragma once

#include "kwmap/nearest_point.h"
