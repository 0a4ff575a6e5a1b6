// The program services as the shell provides them: the windows this program
// has, reachable from every other window.
#pragma once

#include "program/program_state.h"
#include "shell/screen_state.h"
#include "ui/services.h"

namespace kw {

struct Toolkit;

// Fills `services` with the windows the program has (quit question, route
// search and display, program information, keyboard overview, location
// index, search options, places on keys, output options, pause table, speeds,
// cost factors, printer adaptation, road connections, the walked path shown
// as a route, place information; and the information index behind F4 on a
// help page). The other members stay empty. tk, state, screen and services
// must outlive the members.
void FillProgramServices(ProgramServices& services, Toolkit& tk, ProgramState& state, ScreenState& screen);

// The route display screen for the route just searched from start to
// destination.
void ShowSearchedRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                       PlaceId start, PlaceId destination);

// The route from start to destination searched with its progress window and,
// when the destination was reached, the route display screen.
void SearchAndShowRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                        PlaceId start, PlaceId destination);

}  // namespace kw
