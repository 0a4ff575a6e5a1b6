# Writes a synthetic country-like OSM extract as OPL (for `osmium cat -F opl`)
# with about `nodes` nodes (default 1,000,000), in the proportions of a real
# national extract: three quarters of the nodes in buildings, a sixth in
# land-use and forest outlines, the rest on roads.
#
# The land is a square of cells of 3 km. Along the cells' edges run the
# classified roads: every fourth line a primary road (every eighth a trunk
# road), the others secondary roads, with a node every 150 m. Where two lines
# cross lies a village (streets 100 m apart over 400 x 400 m, a node every
# 50 m) and where two primary roads cross a town (2 x 2 km, every fifth
# street tertiary, in a residential land-use ring). Tracks and service roads
# lead off the roads between. Every eighth row and column of cells has a
# motorway (ref A<n>, one carriageway both ways, a node every 250 m) with a
# junction at every third road it crosses (9 km) and an interchange where two
# motorways cross; at the other roads it passes over a bridge. Towns and
# villages are place nodes with names and populations. Buildings are squares
# of 10 m in the blocks of the towns and villages; forests are rings of 100
# nodes in the middle of the cells.
#
#   awk -v nodes=50000000 -v ways=/tmp/ways.opl -f country-extract.awk > nodes.opl
#   cat nodes.opl /tmp/ways.opl | osmium cat -F opl - -o country.osm.pbf
# (nodes go to standard output in the order of their ids, ways to the file
# `ways`, so that the two can be streamed one after the other).
function lat(y) { return sprintf("%.7f", 47.0 + y * 0.05 / 111.2) }
function lon(x) { return sprintf("%.7f", 6.0 + x * 0.05 / 75.5) }
function rid(x, y) { return y * (M + 1) + x + 1 }
function pnode(id, x, y, tags) {
  if (id > 2147483647) { print "country-extract: node id " id " is beyond awk's integers" > "/dev/stderr"; exit 1 }
  printf "n%d v1 T%s x%s y%s\n", id, tags, lon(x), lat(y)
  ++count
}
function name(k,   a, b) {
  a = k % 23; b = int(k / 23) % 19
  return pre[a] suf[b] (k >= 437 ? int(k / 437) : "")
}
# How far (x, y) lies from the crossing of its cell corner, and that crossing's kind.
function near(v) { return v - 60 * int((v + 30) / 60) }
function half(cx, cy) { return (cx % 240 == 0 && cy % 240 == 0) ? 20 : 4 }
function used(x, y,   dx, dy, h) {
  if (x < 0 || y < 0 || x > M || y > M) return 0
  dx = near(x); dy = near(y); h = half(x - dx, y - dy)
  if (dx >= -h && dx <= h && dy >= -h && dy <= h && (dx % 2 == 0 || dy % 2 == 0)) return 1
  if ((x % 60 == 0 && y % 3 == 0) || (y % 60 == 0 && x % 3 == 0)) return 1
  if ((x % 60 == 30 && y % 60 <= 20) || (y % 60 == 30 && x % 60 <= 20)) return 1
  if ((x % 60 == 15 && y % 60 <= 3) || (y % 60 == 15 && x % 60 <= 3)) return 1
  return 0
}
function lineKind(k) { return k % 8 == 0 ? "trunk" : k % 4 == 0 ? "primary" : "secondary" }
function way(tags, list) { printf "w%d v1 T%s N%s\n", ++wayId, tags, list > ways }
# A way along the raster points from (x0, y0) in steps (dx, dy), n points,
# only those used, cut into ways of at most `piece` nodes.
function rasterWay(tags, x0, y0, dx, dy, n, piece,   i, list, k) {
  list = ""; k = 0
  for (i = 0; i < n; ++i) {
    if (!used(x0 + i * dx, y0 + i * dy)) continue
    list = list (k ? "," : "") "n" rid(x0 + i * dx, y0 + i * dy)
    if (++k == piece) { way(tags, list); list = "n" rid(x0 + i * dx, y0 + i * dy); k = 1 }
  }
  if (k > 1) way(tags, list)
}
BEGIN {
  if (nodes < 1000) nodes = 1000000
  if (ways == "") ways = "/dev/null"
  split("Ober Unter Nieder Alt Neu Gross Klein Hohen Kirch Berg Wald Stein Bach Linden Eichen Buchen Rosen Sonnen Mittel Wester Oster Sued Nord", p, " ")
  split("dorf hausen heim feld bach au berg stadt weiler hofen ingen tal brunn rode kirchen stetten burg wang reuth", s, " ")
  for (i = 1; i <= 23; ++i) pre[i - 1] = p[i]
  for (i = 1; i <= 19; ++i) suf[i - 1] = s[i]
  C = int(sqrt(nodes / 1306) + 0.5); if (C < 4) C = 4
  M = 60 * C
  MW = int(M / 5) + 1
  # Ids are written as awk's integers (mawk's end at 2^31 - 1): the raster's,
  # the motorways', then one for each of the other nodes (about 1306 a cell).
  if ((M + 1) * (M + 1) + 2 * (int(M / 480) + 1) * MW + 1320 * C * C > 2147483647) {
    print "country-extract: ids beyond 2147483647 (at most about 560 million nodes)" > "/dev/stderr"
    exit 1
  }
  # The motorways: rows and columns of raster lines 60 * (8m + 4) + 45.
  nm = 0; for (v = 285; v < M; v += 480) mline[nm++] = v
  srand(1)

  # Raster nodes, row by row; junction nodes carry their tags.
  for (y = 0; y <= M; ++y)
    for (x = 0; x <= M; ++x) {
      if (!used(x, y)) continue
      tags = ""
      if (x % 60 == 0 && (x / 60) % 3 == 0 && (y - 285) % 480 == 0 && y % 5 == 0) tags = "highway=motorway_junction,name=" name(x + 7 * y)
      if (y % 60 == 0 && (y / 60) % 3 == 0 && (x - 285) % 480 == 0 && x % 5 == 0) tags = "highway=motorway_junction,name=" name(y + 7 * x)
      pnode(rid(x, y), x, y, tags)
      ++roadNodes
    }
  # Motorway nodes: the rows', then the columns' (interchanges once, as the row's node).
  base = (M + 1) * (M + 1) + 1
  for (m = 0; m < nm; ++m)
    for (x = 0; x <= M; x += 5) {
      if (x % 60 == 0 && (x / 60) % 3 == 0) continue
      tags = (x - 285) % 480 == 0 ? "highway=motorway_junction,name=Kreuz%20%" name(x + m) : ""
      pnode(base + m * MW + x / 5, x, mline[m], tags); ++roadNodes
    }
  vbase = base + nm * MW
  for (m = 0; m < nm; ++m)
    for (y = 0; y <= M; y += 5) {
      if ((y % 60 == 0 && (y / 60) % 3 == 0) || (y - 285) % 480 == 0) continue
      pnode(vbase + m * MW + y / 5, mline[m], y, ""); ++roadNodes
    }
  # Place nodes, land-use rings of the towns, forests.
  id = vbase + nm * MW
  for (j = 0; j <= C; ++j)
    for (i = 0; i <= C; ++i) {
      town = (i % 4 == 0 && j % 4 == 0)
      pop = town ? 5000 + int(rand() * 45000) : 150 + int(rand() * 1800)
      pnode(++id, 60 * i + 1.5, 60 * j + 1.5, "place=" (town ? "town" : "village") ",name=" name(i + j * (C + 1)) ",population=" pop)
    }
  ringBase = id
  for (j = 0; j <= C; j += 4)
    for (i = 0; i <= C; i += 4) {
      pnode(++id, 60 * i - 21, 60 * j - 21, ""); pnode(++id, 60 * i + 21, 60 * j - 21, "")
      pnode(++id, 60 * i + 21, 60 * j + 21, ""); pnode(++id, 60 * i - 21, 60 * j + 21, "")
      way("landuse=residential", "n" (id - 3) ",n" (id - 2) ",n" (id - 1) ",n" id ",n" (id - 3))
    }
  for (j = 0; j < C; ++j)
    for (i = 0; i < C; ++i) {
      list = ""
      for (k = 0; k < 100; ++k) {
        a = 6.2831853 * k / 100
        pnode(++id, 60 * i + 30 + 7 * cos(a), 60 * j + 30 + 7 * sin(a), "")
        list = list (k ? "," : "") "n" id
        if (k == 0) first = id
      }
      way("landuse=forest", list ",n" first)
    }
  # Buildings: three times as many nodes as all the others, in the blocks
  # (4 x 4 in a village, 20 x 20 in a town, each block taking its share).
  buildings = int(count * 3 / 4)
  blocks = 0
  for (j = 0; j <= C; ++j) for (i = 0; i <= C; ++i) blocks += (i % 4 == 0 && j % 4 == 0) ? 400 : 16
  perBlock = buildings / blocks
  made = 0
  for (j = 0; j <= C && made < buildings; ++j)
    for (i = 0; i <= C && made < buildings; ++i) {
      h = (i % 4 == 0 && j % 4 == 0) ? 20 : 4
      for (b = -h; b < h && made < buildings; b += 2)
        for (a = -h; a < h && made < buildings; a += 2) {
          want = int((made + 0.0001) / perBlock) < int((made + perBlock) / perBlock) ? int(perBlock + rand()) : int(perBlock)
          for (q = 0; q < want && made < buildings; ++q) {
            bx = 60 * i + a + 0.3 + 1.4 * (q % 4) / 4; by = 60 * j + b + 0.3 + 1.4 * int(q / 4 % 4) / 4
            pnode(++id, bx, by, ""); pnode(++id, bx + 0.2, by, ""); pnode(++id, bx + 0.2, by + 0.2, ""); pnode(++id, bx, by + 0.2, "")
            way("building=yes", "n" (id - 3) ",n" (id - 2) ",n" (id - 1) ",n" id ",n" (id - 3))
            ++made
          }
        }
    }

  # Roads. The lines along the cells' edges, a way per cell.
  for (k = 0; k <= C; ++k) {
    kind = lineKind(k)
    for (c = 0; c < C; ++c) {
      rasterWay("highway=" kind ",ref=" (kind == "secondary" ? "L" : "B") (100 + k), 60 * c, 60 * k, 1, 0, 61, 1000)
      rasterWay("highway=" kind ",ref=" (kind == "secondary" ? "L" : "B") (500 + k), 60 * k, 60 * c, 0, 1, 61, 1000)
    }
  }
  # Streets of the towns and villages.
  for (j = 0; j <= C; ++j)
    for (i = 0; i <= C; ++i) {
      cx = 60 * i; cy = 60 * j; h = half(cx, cy)
      x0 = cx - h < 0 ? 0 : cx - h; x1 = cx + h > M ? M : cx + h
      y0 = cy - h < 0 ? 0 : cy - h; y1 = cy + h > M ? M : cy + h
      for (t = -h; t <= h; t += 2) {
        if (t == 0) continue
        kind = (h == 20 && t % 10 == 0) ? "tertiary" : "residential"
        if (cy + t >= 0 && cy + t <= M) rasterWay("highway=" kind ",name=" name(i + 3 * j) "weg" (t + h), x0, cy + t, 1, 0, x1 - x0 + 1, 25)
        if (cx + t >= 0 && cx + t <= M) rasterWay("highway=" kind ",name=" name(j + 3 * i) "strasse" (t + h), cx + t, y0, 0, 1, y1 - y0 + 1, 25)
      }
    }
  # Tracks and service roads off the lines.
  for (j = 0; j <= C; ++j)
    for (i = 0; i < C; ++i) {
      rasterWay("highway=track", 60 * i + 30, 60 * j, 0, 1, 21, 100)
      rasterWay("highway=track", 60 * j, 60 * i + 30, 1, 0, 21, 100)
      rasterWay("highway=service", 60 * i + 15, 60 * j, 0, 1, 4, 100)
      rasterWay("highway=service", 60 * j, 60 * i + 15, 1, 0, 4, 100)
    }
  # Motorways: rows, then columns, a way per 20 nodes.
  for (m = 0; m < nm; ++m) {
    list = ""; k = 0
    for (x = 0; x <= M; x += 5) {
      n = (x % 60 == 0 && (x / 60) % 3 == 0) ? rid(x, mline[m]) : base + m * MW + x / 5
      list = list (k ? "," : "") "n" n
      if (++k == 20) { way("highway=motorway,oneway=no,ref=A" (2 * m + 1), list); list = "n" n; k = 1 }
    }
    if (k > 1) way("highway=motorway,oneway=no,ref=A" (2 * m + 1), list)
  }
  for (m = 0; m < nm; ++m) {
    list = ""; k = 0
    for (y = 0; y <= M; y += 5) {
      if (y % 60 == 0 && (y / 60) % 3 == 0) n = rid(mline[m], y)
      else if ((y - 285) % 480 == 0) n = base + ((y - 285) / 480) * MW + mline[m] / 5
      else n = vbase + m * MW + y / 5
      list = list (k ? "," : "") "n" n
      if (++k == 20) { way("highway=motorway,oneway=no,ref=A" (2 * m + 2), list); list = "n" n; k = 1 }
    }
    if (k > 1) way("highway=motorway,oneway=no,ref=A" (2 * m + 2), list)
  }
  printf "country-extract: %d nodes (%d on roads), %d buildings, %d ways, %d x %d cells of 3 km\n", count, roadNodes, made, wayId, C, C > "/dev/stderr"
}
