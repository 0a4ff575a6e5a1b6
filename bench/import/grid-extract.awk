# Writes a synthetic OSM XML extract: a square grid of side x side crossings
# of residential and tertiary streets, about 110 m apart, with a secondary
# road on every 50th line, a primary road through the middle in both
# directions and a village every 40 crossings in both directions. Streets
# are ways of up to 25 crossings, as real extracts cut them.
#   awk -v side=400 -f grid-extract.awk > grid.osm
BEGIN {
  if (side < 2) side = 400
  piece = 25
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<osm version=\"0.6\" generator=\"grid-extract.awk\">"
  for (i = 0; i < side; ++i)
    for (j = 0; j < side; ++j)
      printf "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\"/>\n", i * side + j + 1, 50.0 + 0.001 * i, 11.0 + 0.0015 * j
  village = 0
  for (i = 20; i < side; i += 40)
    for (j = 20; j < side; j += 40) {
      ++village
      printf "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\"><tag k=\"place\" v=\"village\"/><tag k=\"name\" v=\"Rasterdorf %d\"/></node>\n", 100000000 + village, 50.0 + 0.001 * i + 0.0002, 11.0 + 0.0015 * j + 0.0003, village
    }
  way = 0
  for (dir = 0; dir < 2; ++dir)
    for (line = 0; line < side; ++line) {
      if (line == int(side / 2)) kind = "primary"
      else if (line % 50 == 12) kind = "secondary"
      else if (line % 5 == 0) kind = "tertiary"
      else kind = "residential"
      for (start = 0; start < side - 1; start += piece) {
        end = start + piece
        if (end > side - 1) end = side - 1
        printf "<way id=\"%d\">", ++way
        for (k = start; k <= end; ++k) printf "<nd ref=\"%d\"/>", dir == 0 ? line * side + k + 1 : k * side + line + 1
        printf "<tag k=\"highway\" v=\"%s\"/>", kind
        if (kind == "primary") printf "<tag k=\"ref\" v=\"B %d\"/>", 2 + dir
        else if (kind == "secondary") printf "<tag k=\"ref\" v=\"St %d\"/>", 2000 + dir * 100 + line
        else printf "<tag k=\"name\" v=\"%s %d\"/>", dir == 0 ? "Querstraße" : "Längsstraße", line
        print "</way>"
      }
    }
  print "</osm>"
}
