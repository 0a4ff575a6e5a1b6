// The usage text as plain lines (UTF-8), as both the parser's own output and
// the real program's are expected to print it.
#pragma once

#include <string>

namespace kw::test {

// Kept apart from the body because an error line with its blank line goes between the two. The
// second newline is the blank line after the title.
inline const std::string kUsageHeader = " --- KURSWERK 3.0 ---\n\n";

// The usage tests compare this byte for byte, so column spacing and the last newline count. The
// non-ASCII letters are written as escapes and take two UTF-8 bytes each, although UsageLines
// holds the same text in code page 437.
inline const std::string kUsageBody =
    "KURSWERK [Option] [n\u00e4chste Option]\n"
    " Option:  H        Anzeigen aller Optionen\n"
    "          Suchoptionen:\n"
    "          E[+|-]   Textersetzungsdatei bei Suche benutzen\n"
    "          T[+|-]   Teilw\u00f6rter bei Suche ber\u00fccksichtigen\n"
    "          K[+|-]   Fehlerkorrekturen bei Suche versuchen\n"
    "          S[+|-]   Stra\u00dfennamen suchen\n"
    "          J[+|-]   Jokerzeichen benutzen\n"
    "          G[+|-]   Gro\u00df-/Klein-Schreibung beachten\n"
    "          Anzeigeoptionen:\n"
    "          A[+|-]   Ausgabegenauigkeit\n"
    "          P[+|-]   Pausenzeiten ber\u00fccksichtigen\n"
    "          Z[+|-]   alle Zwischenpunkte anzeigen\n"
    "          B[n]     Bildschirmzeilen festlegen ([n]= 25, 28, 30, 34, 43, 50, 60)\n"
    "          Dateipfade:\n"
    "          MAP=Datei     Name der Karte festlegen\n"
    "          KWDIR=Pfad    Systemverzeichnis festlegen\n"
    "          KWMAP=Pfad    Datenverzeichnis festlegen\n"
    "          KWCONFIG=Pfad Konfigurationsverzeichnis festlegen\n";

}  // namespace kw::test
