// Water and mountains on the bundled map: where the generated roads may not
// go, and the real links that cross them instead (ferries, car trains,
// shuttle trains to car-free places, roads over passes and through tunnels).
// Positions are degrees of latitude and longitude, written "lat,lon;..."; the
// outlines of the waters lie a little inside their shores, the ridge lines
// follow the main crests. Towns are written as in the corridor table.
#pragma once

#include <array>
#include <string_view>

namespace kw::dach {

// Lakes, estuaries and bays that no generated road crosses.
struct Water {
  std::string_view name;
  std::string_view outline;  // a closed polygon
};

inline constexpr std::array kWaters = {
    Water{"Bodensee", "47.515,9.70;47.535,9.62;47.575,9.56;47.625,9.475;47.66,9.37;47.685,9.25;47.735,9.17;"
                      "47.775,9.09;47.765,9.085;47.725,9.165;47.68,9.21;47.64,9.25;47.60,9.33;47.575,9.395;"
                      "47.535,9.455;47.50,9.52;47.50,9.60"},
    Water{"Genfersee", "46.215,6.16;46.27,6.185;46.33,6.23;46.37,6.26;46.45,6.40;46.49,6.52;46.50,6.63;46.47,6.78;"
                       "46.43,6.86;46.40,6.90;46.37,6.80;46.40,6.60;46.40,6.45;46.35,6.32;46.30,6.23;46.25,6.205"},
    Water{"Neuenburgersee", "46.80,6.67;46.86,6.75;46.93,6.84;46.975,6.92;46.99,6.99;46.95,7.00;46.90,6.90;"
                            "46.84,6.81;46.79,6.70"},
    Water{"Zürichsee", "47.355,8.552;47.31,8.583;47.27,8.628;47.238,8.705;47.225,8.77;47.22,8.80;47.215,8.795;"
                       "47.215,8.77;47.23,8.695;47.265,8.612;47.305,8.567;47.35,8.54"},
    Water{"Vierwaldstättersee", "47.04,8.33;47.025,8.40;47.00,8.46;46.99,8.50;46.975,8.55;46.975,8.59;46.93,8.60;"
                                "46.90,8.605;46.93,8.595;46.965,8.57;46.98,8.52;46.985,8.47;46.99,8.40;47.00,8.35"},
    Water{"Thunersee", "46.742,7.641;46.728,7.665;46.714,7.695;46.703,7.738;46.693,7.782;46.682,7.825;"
                       "46.672,7.822;46.680,7.778;46.690,7.732;46.700,7.695;46.715,7.66;46.735,7.636"},
    Water{"Brienzersee", "46.703,7.907;46.716,7.946;46.731,7.986;46.746,8.02;46.739,8.03;46.719,7.994;"
                         "46.704,7.954;46.692,7.914"},
    Water{"Walensee", "47.131,9.11;47.132,9.20;47.128,9.29;47.118,9.295;47.117,9.20;47.119,9.11"},
    Water{"Zugersee", "47.165,8.50;47.17,8.47;47.155,8.44;47.12,8.455;47.09,8.49;47.07,8.515;47.075,8.52;"
                      "47.10,8.505;47.13,8.50;47.155,8.51"},
    Water{"Chiemsee", "47.872,12.37;47.875,12.46;47.87,12.52;47.84,12.50;47.83,12.44;47.85,12.37"},
    Water{"Starnberger See", "47.985,11.335;47.94,11.33;47.88,11.33;47.83,11.31;47.84,11.30;47.89,11.30;"
                             "47.94,11.295;47.98,11.32"},
    Water{"Ammersee", "48.04,11.12;48.00,11.155;47.96,11.15;47.93,11.12;47.95,11.11;48.00,11.11;48.04,11.10"},
    Water{"Attersee", "47.945,13.585;47.90,13.57;47.84,13.55;47.80,13.50;47.81,13.495;47.86,13.53;47.92,13.56"},
    Water{"Wörthersee", "46.625,14.27;46.627,14.20;46.628,14.15;46.62,14.08;46.615,14.06;46.612,14.08;"
                        "46.62,14.15;46.62,14.20;46.618,14.27"},
    Water{"Neusiedler See", "47.93,16.80;47.89,16.82;47.85,16.81;47.80,16.78;47.75,16.76;47.72,16.73;47.74,16.69;"
                            "47.80,16.69;47.85,16.71;47.90,16.73;47.93,16.76"},
    Water{"Müritz", "53.50,12.68;53.47,12.75;53.42,12.76;53.37,12.72;53.40,12.65;53.45,12.64;53.49,12.66"},
    Water{"Jade", "53.51,8.16;53.47,8.13;53.43,8.17;53.42,8.25;53.44,8.30;53.48,8.30;53.53,8.26;53.60,8.22;"
                  "53.70,8.28;53.70,8.12;53.60,8.14;53.55,8.17"},
    Water{"Unterweser", "53.44,8.505;53.48,8.52;53.53,8.545;53.58,8.53;53.65,8.45;53.70,8.40;53.72,8.47;"
                        "53.64,8.50;53.60,8.55;53.55,8.565;53.50,8.535;53.44,8.515"},
    Water{"Unterelbe", "53.59,9.65;53.65,9.545;53.71,9.48;53.77,9.41;53.815,9.345;53.86,9.24;53.88,9.12;"
                       "53.89,9.00;53.91,8.85;53.93,8.75;53.90,8.74;53.86,8.85;53.84,9.00;53.845,9.20;"
                       "53.83,9.30;53.755,9.385;53.695,9.455;53.635,9.515;53.575,9.65"},
    Water{"Ems", "53.36,7.19;53.335,7.25;53.30,7.31;53.285,7.345;53.28,7.335;53.29,7.30;53.32,7.24;53.34,7.18"},
    Water{"Kieler Förde", "54.335,10.15;54.37,10.18;54.41,10.19;54.45,10.22;54.45,10.18;54.40,10.17;54.36,10.165;"
                          "54.33,10.145"},
    Water{"Greifswalder Bodden", "54.30,13.35;54.30,13.60;54.25,13.75;54.17,13.70;54.12,13.55;54.15,13.45;"
                                 "54.22,13.38"},
};

// Main crests of the Alps that no generated road crosses.
struct Ridge {
  std::string_view name;
  std::string_view line;  // an open polyline
};

inline constexpr std::array kRidges = {
    Ridge{"Berner Alpen", "46.30,7.19;46.36,7.36;46.40,7.53;46.43,7.68;46.45,7.86;46.47,7.99;46.54,8.13;"
                          "46.58,8.30;46.61,8.42"},
    Ridge{"Urner Alpen", "46.61,8.42;46.77,8.44;46.85,8.45"},
    Ridge{"Furka", "46.61,8.42;46.565,8.44;46.52,8.46"},
    Ridge{"Val de Bagnes - Val d'Hérens", "45.99,7.42;46.05,7.35;46.10,7.30"},
    Ridge{"Val d'Hérens - Val d'Anniviers", "45.99,7.61;46.10,7.56;46.20,7.54"},
    Ridge{"Turtmanntal - Mattertal", "46.10,7.72;46.15,7.74;46.22,7.79"},
    Ridge{"Mischabel", "46.05,7.87;46.12,7.87;46.20,7.87"},
    Ridge{"Saastal - Simplon", "46.12,8.01;46.18,8.00;46.25,8.02"},
    Ridge{"Gotthard - Adula", "46.43,8.31;46.52,8.46;46.56,8.57;46.56,8.80;46.49,9.04;46.46,9.19;46.49,9.29"},
    Ridge{"Glarner Alpen", "46.56,8.80;46.72,8.78;46.81,8.91;46.92,9.26;46.88,9.36"},
    Ridge{"Albula - Silvretta", "46.47,9.55;46.47,9.73;46.62,9.87;46.75,9.95;46.85,10.10;46.89,10.23;46.96,10.37"},
    Ridge{"Bernina", "46.35,9.60;46.38,9.91;46.42,10.05;46.45,10.15"},
    Ridge{"Lechtaler Alpen", "47.13,10.10;47.20,10.35;47.25,10.60;47.29,10.75"},
    Ridge{"Hohe Tauern", "47.08,12.20;47.11,12.35;47.12,12.50;47.075,12.69;47.08,12.84;47.05,12.96;47.05,13.25;"
                         "47.07,13.40;47.06,13.60"},
    Ridge{"Niedere Tauern", "47.18,13.45;47.27,13.60;47.30,13.85;47.33,14.05;47.38,14.25;47.45,14.48"},
};

// Islands without a road bridge: their towns have roads only among
// themselves and reach the mainland by the links below.
struct Island {
  std::string_view name;
  std::string_view towns;  // separated by ';'
};

inline constexpr std::array kIslands = {
    Island{"Sylt", "Westerland;Tinnum;Keitum;Sylt-Ost;List"},
    Island{"Föhr", "Wyk auf Föhr"},
    Island{"Pellworm", "Pellworm"},
    Island{"Helgoland", "Helgoland"},
    Island{"Borkum", "Borkum"},
    Island{"Juist", "Juist"},
    Island{"Norderney", "Norderney"},
    Island{"Langeoog", "Langeoog"},
    Island{"Wangerooge", "Wangerooge"},
    Island{"Hiddensee", "Hiddensee"},
};

// Places without cars: no road reaches them, only their link.
inline constexpr std::array<std::string_view, 6> kCarFree = {
    "Zermatt", "Helgoland", "Juist", "Langeoog", "Wangerooge", "Hiddensee",
};

// Ports and stations that the town list lacks, at their real positions.
struct ExtraPlace {
  std::string_view name;
  std::string_view country;
  std::string_view admin1;
  double lat, lon;
};

inline constexpr std::array kExtraPlaces = {
    ExtraPlace{"Täsch", "CH", "VS", 46.0686, 7.7772},         // the shuttle train to Zermatt
    ExtraPlace{"Goppenstein", "CH", "VS", 46.3690, 7.7545},   // the Lötschberg car train
    ExtraPlace{"Dagebüll", "DE", "10", 54.7317, 8.6930},      // ferries to Föhr
    ExtraPlace{"Nordstrand", "DE", "10", 54.4950, 8.8080},    // ferry to Pellworm
    ExtraPlace{"Bensersiel", "DE", "06", 53.6750, 7.5720},    // ferry to Langeoog
    ExtraPlace{"Harlesiel", "DE", "06", 53.7100, 7.8100},     // ferry to Wangerooge
    ExtraPlace{"Schaprode", "DE", "12", 54.5150, 13.1650},    // ferry to Hiddensee
};

enum class LinkKind : unsigned char {
  kFerry,  // a ferry, with or without cars
  kTrain,  // a car train, or the shuttle train to a car-free place
  kRoad,   // a road over a pass, through a tunnel or across water on a bridge
};

// The real crossings of water and mountains, with their length in km.
struct Link {
  LinkKind kind;
  std::string_view from;
  std::string_view to;
  double km;
  std::string_view road;  // the name shown (a road name of at most 16 characters)
};

inline constexpr std::array kLinks = {
    // Ferries on lakes and rivers
    Link{LinkKind::kFerry, "Friedrichshafen", "Romanshorn", 14, "Fähre"},
    Link{LinkKind::kFerry, "Meersburg", "Konstanz", 5, "Fähre"},
    Link{LinkKind::kFerry, "Glückstadt", "Wischhafen", 3, "Fähre"},
    Link{LinkKind::kFerry, "Bingen am Rhein", "Rüdesheim am Rhein", 1, "Fähre"},
    Link{LinkKind::kFerry, "Horgen", "Meilen", 3, "Fähre"},
    Link{LinkKind::kFerry, "Beckenried", "Gersau", 3, "Fähre"},
    // Ferries to the islands (car-free ones carry no cars)
    Link{LinkKind::kFerry, "Cuxhaven", "Helgoland", 70, "Fähre"},
    Link{LinkKind::kFerry, "Emden", "Borkum", 50, "Fähre"},
    Link{LinkKind::kFerry, "Norddeich", "Norderney", 8, "Fähre"},
    Link{LinkKind::kFerry, "Norddeich", "Juist", 16, "Fähre"},
    Link{LinkKind::kFerry, "Bensersiel", "Langeoog", 7, "Fähre"},
    Link{LinkKind::kFerry, "Harlesiel", "Wangerooge", 9, "Fähre"},
    Link{LinkKind::kFerry, "Dagebüll", "Wyk auf Föhr", 9, "Fähre"},
    Link{LinkKind::kFerry, "Nordstrand", "Pellworm", 8, "Fähre"},
    Link{LinkKind::kFerry, "Schaprode", "Hiddensee", 10, "Fähre"},
    // Trains
    Link{LinkKind::kTrain, "Täsch", "Zermatt", 5.8, "Pendelzug"},
    Link{LinkKind::kTrain, "Niebüll", "Westerland", 38, "Autozug"},
    Link{LinkKind::kTrain, "Kandersteg", "Goppenstein", 15, "Autozug"},
    Link{LinkKind::kTrain, "Klosters Serneus", "Zernez", 27, "Autozug Vereina"},
    // Tunnels and passes
    Link{LinkKind::kRoad, "Nordenham", "Bremerhaven", 23, "Wesertunnel"},
    Link{LinkKind::kRoad, "Meiringen", "Fiesch", 68, "Grimselpass"},
    Link{LinkKind::kRoad, "Meiringen", "Andermatt", 63, "Sustenpass"},
    Link{LinkKind::kRoad, "Fiesch", "Andermatt", 66, "Furkapass"},
    Link{LinkKind::kRoad, "Fiesch", "Airolo", 52, "Nufenenpass"},
    Link{LinkKind::kRoad, "Andermatt", "Airolo", 28, "Gotthardpass"},
    Link{LinkKind::kRoad, "Andermatt", "Disentis", 31, "Oberalppass"},
    Link{LinkKind::kRoad, "Davos", "Zernez", 33, "Flüelapass"},
    Link{LinkKind::kRoad, "Pontresina", "Poschiavo", 38, "Berninapass"},
    Link{LinkKind::kRoad, "St Anton am Arlberg", "Lech", 30, "Flexenpass"},
    Link{LinkKind::kRoad, "Imst", "Elmen", 36, "Hahntennjoch"},
    Link{LinkKind::kRoad, "Mittersill", "Matrei in Osttirol", 37, "Felbertauern"},
    Link{LinkKind::kRoad, "Bruck an der Großglocknerstraße", "Heiligenblut", 48, "Großglockner"},
    Link{LinkKind::kRoad, "Radstadt", "Mauterndorf", 43, "Radst. Tauern"},
    Link{LinkKind::kRoad, "Trieben", "Judenburg", 45, "Triebener Tauern"},
};

}  // namespace kw::dach
