// The motorway corridors of the bundled map: each road with the towns it runs
// past, in order. A town is written "Name" (the largest place of that name) or
// "Name|CC" to pick the country. Consecutive towns are joined by a motorway
// connection; a town on several corridors becomes a junction. The lists follow
// the real motorway numbering; the connections between the towns are
// generated from the towns' positions.
#pragma once

#include <array>
#include <string_view>

namespace kw::dach {

// ReadCorridors in dach_map.cpp turns a row into one leg for each pair of neighbouring towns. Rows
// are aggregates, so their values must follow the order of the fields here; the detour stands last
// because its default lets a row leave it out. It multiplies the great-circle distance between the
// two junctions, not between the town centres: 50 km at 1.2 becomes 60 km of road. A row that
// names a town the list lacks, or has neighbours more than 130 km apart in a straight line, stops
// the whole generation with an error.
struct Corridor {
  // The whole text becomes the road name of the legs, while the part before '/' is the number that
  // names junctions: "A7/E45" counts as A7. Rows with the same number are therefore one road where
  // they meet. At Lübeck one A1 row ends and another begins, which makes two ends and means the A1
  // passes through; the A20 has a single end there, so the junction is called "A1/A20 Dreieck
  // Lübeck", before any shortening. Changing the number in only one of the rows would change such
  // names.
  std::string_view road;   // road name as shown, e.g. "A7/E45"
  // Chooses the class of the legs, and through it their road type: NameRoads gives an expressway
  // type 6, or 7 where an end is alpine, and a motorway 0 or 1. Junction names do not look at this
  // flag but at the first letter of the road, and leave out other numbers where an A-road meets
  // them. Bludenz, on the S16 and the A14, becomes "A14 Bludenz", while Sankt Anton, on the S16
  // alone, keeps that number. Flag and letter have to be kept in step by hand.
  bool expressway;         // Schnellstraße rather than Autobahn
  // The order is the course of the road: neighbours in the text become legs, and the first and
  // last town count as ends of the road. The split at ';' trims no blanks, and each name must
  // equal the town's name in the place list once both are in code page 437, without any addition
  // in parentheses. A bare name takes the most populous match, since the towns are sorted by size
  // before the lookup; where that is the wrong town, "|CC" is needed, as in "Baden|AT" and
  // "Baden|CH".
  std::string_view towns;  // UTF-8, separated by ';'
  // The road's length over the straight lines between its junctions: more
  // where it winds through hills and mountains.
  double detour = 1.12;
};

// Row order matters. A junction is named after the first two numbers met at its town, so Hamburg,
// where A1, A7, A21, A23 and A24 meet in this order, becomes "A1/A7 Kreuz Hamburg". When two rows
// hold the same pair of neighbours, only the first lays the leg: Leverkusen to Köln comes from the
// A1/E22 row with detour 1.12, not from the A3/E35 row with 1.0. A road is split into several rows
// where its E number or its detour changes, and the shared town must stand in both rows, or the
// road has a gap.
inline constexpr std::array kCorridors = {
    // Germany
    Corridor{"A1/E47", false, "Heiligenhafen;Oldenburg in Holstein;Lübeck"},
    Corridor{"A1/E22", false, "Lübeck;Hamburg;Seevetal;Buchholz in der Nordheide;Sittensen;Oyten;Bremen;Wildeshausen;Vechta;Osnabrück;Münster;Kamen;Hagen;Wuppertal;Leverkusen;Köln;Euskirchen"},
    Corridor{"A2/E34", false, "Oberhausen;Gladbeck;Recklinghausen;Dortmund;Kamen;Hamm;Beckum;Gütersloh;Bielefeld;Herford;Bad Oeynhausen;Porta Westfalica;Bad Nenndorf;Hannover", 1.06},
    Corridor{"A2/E30", false, "Hannover;Peine;Braunschweig;Helmstedt;Magdeburg;Burg bei Magdeburg;Brandenburg an der Havel;Potsdam;Berlin", 1.09},
    Corridor{"A3/E35", false, "Emmerich;Oberhausen;Duisburg;Düsseldorf;Leverkusen;Köln", 1.0},
    Corridor{"A3/E35", false, "Köln;Siegburg;Montabaur;Limburg an der Lahn;Idstein;Frankfurt am Main", 1.2},
    Corridor{"A3/E41", false, "Frankfurt am Main;Hanau am Main;Aschaffenburg;Würzburg"},
    Corridor{"A3/E45", false, "Würzburg;Nürnberg"},
    Corridor{"A3/E56", false, "Nürnberg;Regensburg;Deggendorf;Passau"},
    Corridor{"A4/E40", false, "Aachen;Köln;Olpe", 1.0},
    Corridor{"A4/E40", false, "Bad Hersfeld;Eisenach;Gotha;Erfurt;Weimar;Jena;Gera;Chemnitz;Dresden;Bautzen;Görlitz", 1.06},
    Corridor{"A5/E451", false, "Bad Hersfeld;Alsfeld;Gießen;Frankfurt am Main", 1.05},
    Corridor{"A5/E35", false, "Frankfurt am Main;Darmstadt;Weinheim;Heidelberg;Walldorf;Bruchsal;Karlsruhe;Baden-Baden;Offenburg", 1.08},
    Corridor{"A5/E35", false, "Offenburg;Freiburg;Weil am Rhein;Basel", 1.2},
    Corridor{"A6/E50", false, "Saarbrücken;Kaiserslautern;Mannheim;Walldorf;Sinsheim;Heilbronn;Crailsheim;Nürnberg;Amberg"},
    Corridor{"A7/E45", false, "Flensburg;Rendsburg;Neumünster;Hamburg", 1.05},
    Corridor{"A7/E45", false, "Hamburg;Soltau;Hannover;Hildesheim;Seesen;Northeim;Göttingen;Hannoversch Münden;Kassel;Bad Hersfeld;Fulda;Würzburg"},
    Corridor{"A7/E43", false, "Würzburg;Rothenburg ob der Tauber;Crailsheim;Ellwangen;Aalen;Heidenheim an der Brenz;Ulm"},
    Corridor{"A7/E532", false, "Ulm;Memmingen;Kempten (Allgäu);Füssen"},
    Corridor{"A8/E52", false, "Karlsruhe;Pforzheim;Stuttgart", 1.22},
    Corridor{"A8/E52", false, "Stuttgart;Ulm", 1.15},
    Corridor{"A8/E52", false, "Ulm;Augsburg;München", 1.08},
    Corridor{"A8/E52", false, "München;Raubling;Rosenheim;Traunstein;Salzburg", 1.04},
    Corridor{"A8/E29", false, "Saarbrücken;Neunkirchen;Zweibrücken"},
    Corridor{"A9/E51", false, "Berlin;Beelitz;Niemegk;Dessau;Schkeuditz", 1.06},
    Corridor{"A9/E51", false, "Schkeuditz;Weißenfels;Hermsdorf;Schleiz;Hof;Bayreuth;Nürnberg;Ingolstadt;München"},
    Corridor{"A10", false, "Potsdam;Oranienburg;Bernau bei Berlin;Berlin"},
    Corridor{"A11/E28", false, "Bernau bei Berlin;Eberswalde;Prenzlau;Pasewalk"},
    Corridor{"A13/E55", false, "Berlin;Lübbenau;Dresden"},
    Corridor{"A15", false, "Lübbenau;Cottbus"},
    Corridor{"A14", false, "Magdeburg;Halle (Saale);Schkeuditz;Leipzig;Grimma;Döbeln;Dresden"},
    Corridor{"A14/E26", false, "Wismar;Schwerin;Ludwigslust;Wittenberge"},
    Corridor{"A17/E55", false, "Dresden;Pirna"},
    Corridor{"A19", false, "Rostock;Güstrow;Wittstock"},
    Corridor{"A20", false, "Lübeck;Wismar;Rostock;Greifswald;Neubrandenburg;Prenzlau"},
    Corridor{"A21", false, "Kiel;Bad Segeberg;Hamburg"},
    Corridor{"A215", false, "Kiel;Bordesholm;Neumünster", 1.0},
    Corridor{"A23", false, "Heide;Itzehoe;Elmshorn;Hamburg"},
    Corridor{"A24/E26", false, "Hamburg;Hagenow;Wittstock;Neuruppin;Berlin"},
    Corridor{"A27", false, "Cuxhaven;Bremerhaven;Bremen;Verden;Walsrode"},
    Corridor{"A28/E22", false, "Leer;Oldenburg;Bremen"},
    Corridor{"A29", false, "Wilhelmshaven;Oldenburg;Cloppenburg;Osnabrück"},
    Corridor{"A30/E30", false, "Rheine;Osnabrück;Bad Oeynhausen"},
    Corridor{"A31", false, "Emden;Leer;Meppen;Lingen;Bottrop;Oberhausen"},
    Corridor{"A33", false, "Osnabrück;Bielefeld;Paderborn"},
    Corridor{"A38", false, "Göttingen;Leinefelde-Worbis;Nordhausen;Sangerhausen;Halle (Saale)"},
    Corridor{"A39", false, "Wolfsburg;Braunschweig;Salzgitter"},
    Corridor{"A40", false, "Duisburg;Essen;Bochum;Dortmund"},
    Corridor{"A43", false, "Münster;Recklinghausen;Bochum;Wuppertal"},
    Corridor{"A44", false, "Aachen;Mönchengladbach;Düsseldorf;Dortmund;Unna;Soest;Paderborn;Kassel"},
    Corridor{"A45/E41", false, "Dortmund;Hagen;Lüdenscheid;Olpe;Siegen;Wetzlar;Gießen;Hanau am Main"},
    Corridor{"A61/E31", false, "Mönchengladbach;Bergheim;Meckenheim;Koblenz;Bingen am Rhein;Alzey;Worms;Ludwigshafen am Rhein;Speyer;Hockenheim"},
    Corridor{"A60", false, "Bingen am Rhein;Mainz;Rüsselsheim;Darmstadt"},
    Corridor{"A66", false, "Wiesbaden;Frankfurt am Main;Hanau am Main;Gelnhausen;Fulda"},
    Corridor{"A63", false, "Mainz;Alzey;Kaiserslautern"},
    Corridor{"A67", false, "Frankfurt am Main;Groß-Gerau;Lorsch;Mannheim"},
    Corridor{"A65", false, "Ludwigshafen am Rhein;Neustadt|DE;Landau in der Pfalz;Karlsruhe"},
    Corridor{"A70", false, "Schweinfurt;Bamberg;Bayreuth"},
    Corridor{"A71", false, "Schweinfurt;Meiningen;Suhl;Erfurt;Sömmerda;Sangerhausen"},
    Corridor{"A72/E441", false, "Hof;Plauen;Zwickau;Chemnitz;Leipzig"},
    Corridor{"A73", false, "Nürnberg;Erlangen;Bamberg;Coburg;Suhl"},
    Corridor{"A81/E41", false, "Würzburg;Tauberbischofsheim;Heilbronn;Ludwigsburg;Stuttgart;Böblingen;Herrenberg;Horb am Neckar;Rottweil;Villingen-Schwenningen;Singen"},
    Corridor{"A92", false, "München;Freising;Landshut;Deggendorf"},
    Corridor{"A93", false, "Regensburg;Weiden|DE;Hof"},
    Corridor{"A93/E45", false, "Raubling;Kiefersfelden;Kufstein"},
    Corridor{"A94", false, "München;Mühldorf|DE;Passau"},
    Corridor{"A95", false, "München;Starnberg;Garmisch-Partenkirchen"},
    Corridor{"A96/E54", false, "Lindau;Memmingen;Landsberg am Lech;München"},
    Corridor{"A98", false, "Weil am Rhein;Lörrach;Rheinfelden|DE"},
    // Austria
    Corridor{"A1/E60", false, "Wien;Sankt Pölten;Amstetten;Linz"},
    Corridor{"A1/E60", false, "Linz;Wels;Vöcklabruck;Salzburg", 1.18},
    Corridor{"A2/E59", false, "Wien;Vösendorf;Baden|AT;Wiener Neustadt;Seebenstein;Aspang Markt;Hartberg;Ilz;Gleisdorf;Graz", 1.15},
    Corridor{"A2/E66", false, "Graz;Lieboch;Mooskirchen;Wolfsberg;Sankt Andrä;Völkermarkt;Klagenfurt am Wörthersee", 1.25},
    Corridor{"A2/E66", false, "Klagenfurt am Wörthersee;Villach", 1.0},
    Corridor{"A4/E60", false, "Wien;Schwechat;Bruck an der Leitha"},
    Corridor{"A8/E56", false, "Wels;Ried im Innkreis;Schärding;Passau"},
    Corridor{"A9/E57", false, "Wels;Kirchdorf an der Krems;Liezen;Leoben;Graz"},
    Corridor{"A10/E55", false, "Salzburg;Hallein;Golling an der Salzach;Bischofshofen;Sankt Michael im Lungau;Rennweg am Katschberg;Spittal an der Drau;Villach", 1.2},
    Corridor{"A12/E45", false, "Kufstein;Wörgl;Schwaz;Innsbruck"},
    Corridor{"A12/E60", false, "Innsbruck;Telfs;Imst;Landeck"},
    Corridor{"S16", true, "Landeck;St Anton am Arlberg;Bludenz"},
    Corridor{"A14/E60", false, "Bludenz;Feldkirch;Hohenems;Lustenau;Dornbirn;Bregenz;Lindau"},
    Corridor{"S6/E7", true, "Wiener Neustadt;Mürzzuschlag;Bruck an der Mur;Leoben"},
    // Switzerland
    Corridor{"A1/E62", false, "Genf;Nyon;Lausanne", 1.04},
    Corridor{"A1/E25", false, "Lausanne;Yverdon-les-Bains;Murten/Morat;Bern"},
    Corridor{"A1/E25", false, "Bern;Oensingen;Egerkingen;Oftringen;Lenzburg;Baden|CH;Zürich", 1.04},
    Corridor{"A1/E60", false, "Zürich;Winterthur;Wil;Sankt Gallen|CH;Sankt Margrethen;Lustenau"},
    Corridor{"A2/E35", false, "Basel;Liestal;Egerkingen", 1.2},
    Corridor{"A2/E35", false, "Egerkingen;Oftringen;Sursee;Luzern;Altdorf|CH;Airolo;Bellinzona;Lugano;Chiasso"},
    Corridor{"A3/E60", false, "Basel;Rheinfelden|CH;Frick;Brugg;Baden|CH"},
    Corridor{"A3", false, "Zürich;Thalwil;Wädenswil;Lachen|CH;Niederurnen;Weesen;Walenstadt;Sargans;Chur"},
    Corridor{"A4", false, "Singen;Schaffhausen;Winterthur"},
    Corridor{"A4/E41", false, "Zürich;Zug;Luzern", 1.22},
    Corridor{"A5", false, "Yverdon-les-Bains;Neuchâtel;Biel/Bienne;Solothurn;Oensingen"},
    Corridor{"A6", false, "Bern;Thun;Spiez"},
    Corridor{"A9/E62", false, "Lausanne;Vevey;Montreux;Martigny-Ville;Sitten"},
    Corridor{"A12/E27", false, "Bern;Fribourg;Bulle;Vevey"},
    Corridor{"A13/E43", false, "Sankt Margrethen;Sargans;Chur"},
    Corridor{"A13", false, "Chur;Thusis;Bellinzona"},
};

// Real ferry crossings: two towns on opposite shores.
struct Ferry {
  std::string_view from;
  std::string_view to;
};

inline constexpr std::array kFerries = {
    Ferry{"Friedrichshafen", "Romanshorn"},               // Lake Constance
    Ferry{"Meersburg", "Konstanz"},                       // Lake Constance
    Ferry{"Glückstadt", "Wischhafen"},                    // the Elbe
    Ferry{"Bingen am Rhein", "Rüdesheim am Rhein"},       // the Rhine
};

}  // namespace kw::dach
