// The importer's XML reader: what it reads of OSM XML is what libosmium's
// reader gives for the same text, however the text is cut into pieces, and
// broken, truncated, oversized or garbled text is refused with the line and
// the reason, never with a crash or another kind of failure.
#include "kwmap/import/osm_xml.h"

#include <gtest/gtest.h>
#include <osmium/io/any_input.hpp>
#include <osmium/memory/buffer.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kw {
namespace {

// What was read, one line per node or way.
class Transcript final : public OsmXmlHandler {
 public:
  void Node(std::int64_t id, bool located, std::int32_t lat, std::int32_t lon,
            std::span<const OsmXmlTag> tags) override {
    text += "node " + std::to_string(id);
    // A node without a position prints no " at" part, so a missing coordinate stays distinct from
    // 0,0. Latitude comes first, and ReadWithLibosmium has to keep the same order.
    if (located) text += " at " + std::to_string(lat) + "," + std::to_string(lon);
    Tags(tags);
  }
  // No id reaches this callback, so a way's line starts with the bare word, followed by its
  // references in document order. Way 10 of kRich begins "way 1 -2 3 [highway=primary]".
  // ReadWithLibosmium leaves the way's id out as well.
  void Way(std::span<const std::int64_t> refs, std::span<const OsmXmlTag> tags) override {
    text += "way";
    for (const std::int64_t r : refs) text += " " + std::to_string(r);
    Tags(tags);
  }
  std::string text;

 private:
  // Ends the line, so both callbacks must call it even when there are no tags. Order and repeated
  // keys are kept: node -2 of kRich prints both of its name tags.
  void Tags(std::span<const OsmXmlTag> tags) {
    for (const OsmXmlTag& t : tags) text += " [" + std::string(t.key) + "=" + std::string(t.value) + "]";
    text += "\n";
  }
};

// The text given in pieces of `piece` bytes.
OsmXmlSource Pieces(const std::string& text, std::size_t piece) {
  // The closure owns a copy of the text and its own position, so each source starts at the
  // beginning and may outlive the caller's string. After the last byte it returns an empty string,
  // which is how the end is told: "hello" in pieces of 2 gives "he", "ll", "o" and then "". A
  // piece size of 0 would therefore look like an empty text.
  return [text, piece, at = std::size_t{0}]() mutable {
    const std::string out = text.substr(std::min(at, text.size()), piece);
    at += out.size();
    return out;
  };
}

std::string Read(const std::string& text, std::size_t piece = 1 << 20) {
  Transcript t;
  ReadOsmXml(Pieces(text, piece), t);
  return t.text;
}

// The same transcript made with libosmium's reader.
std::string ReadWithLibosmium(const std::string& text) {
  std::string out;
  // The file is a view of the caller's memory, so the text has to live until the reader is closed.
  // The entity bits keep relations and changesets out, because the transcript has no line for
  // them.
  osmium::io::Reader reader(osmium::io::File(text.data(), text.size(), "osm"),
                            osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
  while (osmium::memory::Buffer buffer = reader.read()) {
    for (const osmium::OSMObject& o : buffer.select<osmium::OSMObject>()) {
      // Nodes and ways are all that was asked for, so whatever is no node is a way and the cast in
      // the other branch holds.
      if (o.type() == osmium::item_type::node) {
        const auto& n = static_cast<const osmium::Node&>(o);
        out += "node " + std::to_string(n.id());
        // In libosmium y is the latitude and x the longitude, so y goes first to match
        // Transcript::Node.
        if (n.location().is_defined())
          out += " at " + std::to_string(n.location().y()) + "," + std::to_string(n.location().x());
      } else {
        out += "way";
        for (const osmium::NodeRef& r : static_cast<const osmium::Way&>(o).nodes()) out += " " + std::to_string(r.ref());
      }
      for (const osmium::Tag& t : o.tags()) out += " [" + std::string(t.key()) + "=" + std::string(t.value()) + "]";
      out += "\n";
    }
  }
  // Closing explicitly lets a late error come out as an exception, which the destructor would
  // swallow.
  reader.close();
  return out;
}

// Most of what OSM XML may hold, in both quotes, with references, white
// space in values, comments, a document type, and elements that are skipped.
const std::string kRich =
    "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\n"
    "<!-- a comment with <node id=\"9\" lat=\"1e308\"/> inside -->\n"
    "<!DOCTYPE osm>\n"
    "<osm version=\"0.6\" generator='test &amp; more'>\n"
    " <bounds minlat=\"49.9\" minlon=\"11.4\" maxlat=\"50.1\" maxlon=\"11.6\"/>\n"
    " <note>text &lt; with entities</note>\n"
    " <meta osm_base=\"2014-11-05T10:47:02Z\"/>\n"
    " <node id=\"1\" lat=\"50.0000000\" lon='11.5000000' version=\"3\" timestamp=\"2014-01-01T00:00:00Z\" "
    "user=\"a&quot;b\"/>\n"
    " <node id=\"-2\" lat = \"50.12345678\" lon = \"-0.0000001\" >\n"
    "   <tag k=\"name\" v=\"M&#252;nchen &amp; Co &#x263A; &lt;&gt;&apos;&quot; \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\"/>\n"
    "   <tag k='note' v='line&#10;break\ttab\nnext\r\nend\rx'/>\n"
    "   <tag k=\"empty\" v=\"\"/><tag k=\"name\" v=\"second\"/>\n"
    "   <!-- comment in a node -->\n"
    " </node>\n"
    " <node id=\"3\"/>\n"
    " <node id=\"4\" lat=\"50.2\"></node>\n"
    " <node id=\"5\" lat=\"90\" lon=\"-180\"><tag k=\"a\" v=\"&gt;\"/></node>\n"
    " <way id=\"10\" visible=\"true\">\n"
    "  <nd ref=\"1\"/><nd ref=\"-2\" /><nd\nref='3'/>\n"
    "  <tag k=\"highway\" v=\"primary\"/><tag k=\"name\" v=\"Stra&#223;e\"/>\n"
    "  <bounds minlat=\"1\" minlon=\"1\" maxlat=\"2\" maxlon=\"2\"/>\n"
    " </way>\n"
    " <relation id=\"5\"><member type=\"way\" ref=\"10\" role=\"outer\"/><tag k=\"type\" v=\"route\"/></relation>\n"
    " <way id=\"11\"><nd ref=\"3\"/><![CDATA[ <ignored> ]]></way>\n"
    " <way id=\"12\"/>\n"
    " <changeset id=\"7\"><tag k=\"a\" v=\"b\"/></changeset>\n"
    "<?processing instruction?>"
    "</osm >\n"
    "<!-- trailing comment -->\n";

// Agreement between two readers does not show that the shared answer is right, so a few values are
// also compared with fixed bytes at the end.
TEST(OsmXmlTest, ReadsWhatLibosmiumReads) {
  const std::string change =
      "<?xml version=\"1.0\"?>\n<osmChange version=\"0.6\" generator=\"x\">\n"
      "<create><node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"a\" v=\"b\"/></node></create>\n"
      "<modify><way id=\"2\"><nd ref=\"1\"/></way></modify>\n"
      "<delete><node id=\"3\" lat=\"1.5\" lon=\"2.5\"/></delete>\n</osmChange>\n";
  // Byte FC is ü and A7 is § in ISO-8859-1, while &#8364; names a character outside that encoding.
  // A reference counts in Unicode whatever encoding is declared, so it must give € here.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<osm version=\"0.6\">"
      "<node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"M\xFCnchen \xA7 &#8364;\"/></node></osm>";
  for (const std::string* text : {&kRich, &change, &latin1}) {
    const std::string ours = Read(*text);
    EXPECT_EQ(ours, ReadWithLibosmium(*text));
    // Two empty transcripts would agree too; this keeps the comparison from passing on nothing.
    EXPECT_FALSE(ours.empty());
  }
  // What the values mean, spelled out once.
  EXPECT_NE(Read(kRich).find("[name=M\xC3\xBCnchen & Co \xE2\x98\xBA <>'\" \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80]"),
            std::string::npos);
  // A tab or line break written literally in an attribute value is read as a blank, and the pair
  // \r\n as a single one, while the reference &#10; stays a real line break.
  EXPECT_NE(Read(kRich).find("[note=line\nbreak tab next end x]"), std::string::npos);
  EXPECT_NE(Read(latin1).find("[name=M\xC3\xBCnchen \xC2\xA7 \xE2\x82\xAC]"), std::string::npos);
}

// The bundled real extracts, node by node and way by way.
TEST(OsmXmlTest, BundledExtractsReadAsLibosmiumReadsThem) {
  for (const char* name : {"north-bayreuth.osm.gz", "krems.osm.gz"}) {
    const std::string path = std::string(KW_SOURCE_DIR) + "/data/osm/" + name;
    std::string text;
    {
      // The suffix .gz gives the file its compression, which picks the decompressor. Both readers
      // are handed plain XML text, so the extract is unpacked in full first.
      osmium::io::File file(path);
      auto unpacker = osmium::io::CompressionFactory::instance().create_decompressor(
          file.compression(), osmium::io::detail::open_for_reading(path));
      for (std::string piece; !(piece = unpacker->read()).empty();) text += piece;
      unpacker->close();
    }
    ASSERT_GT(text.size(), 1000000u) << name;
    const std::string ours = Read(text);
    EXPECT_EQ(ours, ReadWithLibosmium(text)) << name;
    EXPECT_GT(std::count(ours.begin(), ours.end(), '\n'), 10000) << name;
  }
}

TEST(OsmXmlTest, EveryCutIntoPiecesReadsTheSame) {
  const std::string whole = Read(kRich);
  // Pieces of 1 byte put a cut inside the byte order mark, each multi-byte character, references
  // such as &#x263A;, the pair \r\n and "-->". Any state that the reader failed to carry across a
  // cut would change the transcript.
  for (std::size_t piece = 1; piece <= 64; ++piece) EXPECT_EQ(Read(kRich, piece), whole) << piece;
}

// Long comments and long text between tags are read without keeping them.
TEST(OsmXmlTest, LongCommentsAndTextPassInSmallPieces) {
  // The x parts the run of dashes from the closing "-->", so the reader must start matching the
  // end mark anew after 3000000 dashes. At 4096 bytes a piece, each long run spans more than 700
  // pieces.
  const std::string text = "<osm version=\"0.6\"><!--" + std::string(3'000'000, '-') + "x-->" +
                           "<note>" + std::string(3'000'000, 'y') + "</note><node id=\"1\"/></osm>";
  EXPECT_EQ(Read(text, 4096), "node 1\n");
}

// Every text that ends before the root element does is refused.
TEST(OsmXmlTest, EveryTruncationIsRefused) {
  // "</osm >" is 7 bytes long, so end lies just behind its '>' and the longest text tried in the
  // loop lacks that one byte.
  const std::size_t end = kRich.find("</osm >") + 7;
  for (std::size_t cut = 0; cut < end; ++cut) {
    Transcript t;
    // What is left of the text is valid as far as it goes, so the refusal has to come from the
    // source running dry: an end inside a comment, a tag or an open element must not count as a
    // finished reading.
    EXPECT_THROW(ReadOsmXml(Pieces(kRich.substr(0, cut), 97), t), OsmXmlError) << cut;
  }
  // The trailing comment adds nothing, so the text up to the root's end reads like the whole. This
  // also shows that end was not placed too early.
  EXPECT_EQ(Read(kRich.substr(0, end)), Read(kRich));
}

TEST(OsmXmlTest, BrokenTextIsRefusedWithTheLineAndTheReason) {
  const std::string head = "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n";
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  // The literals with \x01 and \x02 in a name are split because a hex escape takes in all hex
  // digits that follow: "\x01de" would be one escape, not the byte 1 and "de".
  const std::vector<Case> cases = {
      {"empty", "", "line 1: the extract has no <osm> element"},
      {"no root", "  \n ", "line 2: the extract has no <osm> element"},
      {"garbage", "hello", "line 1: text before the root element"},
      {"other root", "<html><body/></html>", "line 1: the root element is <html>, not <osm>"},
      {"no version", "<osm><node id=\"1\"/></osm>", "<osm> has no version"},
      {"other version", "<osm version=\"0.5\"/>", "the OSM version 0.5 is not read"},
      {"second root", "<osm version=\"0.6\"/><osm version=\"0.6\"/>", "a second root element <osm>"},
      {"text after the root", "<osm version=\"0.6\"/>\nx", "line 2: text after the end of the root element"},
      {"declaration later", "\n<osm version=\"0.6\"><?xml version=\"1.0\"?></osm>", "line 2: the XML declaration"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><osm version=\"0.6\"/>",
       "the encoding KOI8-R is not read"},
      {"entity declaration", "<!DOCTYPE osm [<!ENTITY a \"aaaa\">]><osm version=\"0.6\"/>",
       "XML entities are not supported"},
      {"mismatched end", head + "<node id=\"1\">\n</way></osm>", "line 4: </way> where </node> should be"},
      {"end of nothing", "<osm version=\"0.6\"></osm></osm>", "</osm> ends no element"},
      {"unknown in node", head + "<node id=\"1\"><nd ref=\"1\"/></node></osm>", "line 3: <node> holds <nd>"},
      {"unknown in way", head + "<way id=\"1\"><node/></way></osm>", "<way> holds <node>"},
      {"inside a tag", head + "<node id=\"1\"><tag k=\"a\" v=\"b\"><tag/></tag></node></osm>", "<tag> holds <tag>"},
      {"inside an unknown element", head + "<note><b>x</b></note></osm>", "<note> holds <b>"},
      {"section in osm", head + "<create/></osm>", "<create> outside a change file"},
      {"other in a section", "<osmChange version=\"0.6\"><create><bounds/></create></osmChange>",
       "<bounds> in a create, modify or delete section"},
      {"unquoted value", head + "<node id=1/></osm>", "line 3: an attribute value without quotes in <node>"},
      {"attribute without value", head + "<node id/></osm>", "a damaged attribute in the tag <node>"},
      {"stray slash", head + "<node id=\"1\" / ></osm>", "a '/' inside the tag <node>"},
      {"empty name", head + "< node/></osm>", "not well-formed markup after '<'"},
      {"control byte in a name", head + "<no\x01" "de id=\"1\"/></osm>", "a damaged tag <no>"},
      {"attributes without space", head + "<node id=\"1\"lat=\"50\"/></osm>", "line 3: a damaged tag <node>"},
      {"control byte in an attribute name", head + "<node i\x02" "d=\"1\"/></osm>", "a damaged attribute"},
      {"bad bang", head + "<!x></osm>", "not well-formed markup after '<!'"},
      {"undefined entity", head + "<node id=\"1\"><tag k=\"a\" v=\"&nbsp;\"/></node></osm>", "an unknown reference"},
      {"unended reference", head + "<node id=\"1\"><tag k=\"a\" v=\"a & b\"/></node></osm>", "an unknown reference"},
      {"reference to no character", head + "<node id=\"1\"><tag k=\"a\" v=\"&#1;\"/></node></osm>",
       "an unknown reference"},
      {"less-than in a value", head + "<node id=\"1\"><tag k=\"a\" v=\"<\"/></node></osm>", "a '<' in an attribute value"},
      {"control character", head + "<node id=\"1\"><tag k=\"a\" v=\"\x01\"/></node></osm>", "a control character"},
      {"not UTF-8", head + "<node id=\"1\"><tag k=\"a\" v=\"M\xFCnchen\"/></node></osm>", "a value that is not UTF-8"},
      {"overlong UTF-8", head + "<node id=\"1\"><tag k=\"a\" v=\"\xC0\xAF\"/></node></osm>", "not UTF-8"},
      {"surrogate in UTF-8", head + "<node id=\"1\"><tag k=\"a\" v=\"\xED\xA0\x80\"/></node></osm>", "not UTF-8"},
      {"not ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><osm version=\"0.6\"><node id=\"1\">"
                    "<tag k=\"a\" v=\"\xC3\xA4\"/></node></osm>",
       "a value that is not ASCII"},
      {"bad id", head + "<node id=\"x1\"/></osm>", "line 3: illegal id"},
      {"id out of range", head + "<way id=\"1\"><nd ref=\"99999999999999999999\"/></way></osm>", "illegal id"},
      {"key too long", head + "<node id=\"1\"><tag k=\"" + std::string(1025, 'k') + "\" v=\"\"/></node></osm>",
       "a tag's key longer than 1024 bytes"},
      {"value too long", head + "<node id=\"1\"><tag k=\"a\" v=\"" + std::string(1025, 'v') + "\"/></node></osm>",
       "a tag's value longer than 1024 bytes"},
      {"tag too long", head + "<node id=\"1\" user=\"" + std::string(5 << 20, 'u') + "\"/></osm>",
       "a tag or declaration longer than 4 MB"},
      {"nested too deep", head + "<changeset>" + [] {
         // 300 open elements inside <changeset> pass the limit of 256. The nesting needs an
         // element whose content is skipped: <note> would be refused at its first child, as the
         // case with <b> shows.
         std::string s;
         for (int i = 0; i < 300; ++i) s += "<a>";
         return s;
       }(),
       "elements nested deeper than 256"},
      {"cut in a tag", head + "<node id=\"1\"", "line 3: the extract ends inside a tag"},
      {"cut in a comment", head + "<!-- x", "the extract ends inside a comment"},
      {"cut in a node", head + "<node id=\"1\">\n<tag k=\"a\" v=\"b\"/>", "line 4: the extract is cut short inside <node>"},
      {"latitude 1e308", head + "<node id=\"1\" lat=\"1e308\" lon=\"1\"/></osm>",
       "the extract has a coordinate that is no number within range: lat=\"1e308\" (line 3)"},
      {"longitude beyond 180", head + "\n<node id=\"1\" lat=\"1\" lon='180.0000001'/></osm>",
       "no number within range: lon=\"180.0000001\" (line 4)"},
      {"coordinate of a node reference", head + "<way id=\"1\"><nd ref=\"1\" lat=\"x\"/></way></osm>",
       "no number within range: lat=\"x\""},
  };
  for (const Case& c : cases) {
    Transcript t;
    try {
      ReadOsmXml(Pieces(c.text, 1 << 20), t);
      // Reached when no error came. An exception of another type is not caught below and fails the
      // test as well, so the kind of error is checked along with its text.
      ADD_FAILURE() << c.label << ": read";
    } catch (const OsmXmlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
    }
  }
}

// Changed bytes anywhere give the transcript of some text or a refusal,
// never another failure.
TEST(OsmXmlTest, GarbledTextIsReadOrRefused) {
  // The fixed start value makes the 2000 texts the same on each run, so a failure can be repeated.
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  // The length 21 is given because the set contains a zero byte, at which a plain C string would
  // end. C3 and FF are there to break the UTF-8 of a value.
  const std::string bytes("<>/=\"'&;#x!?-[]\n \xC3\xFF\0a", 21);
  for (int round = 0; round < 2000; ++round) {
    std::string text = kRich;
    for (int k = 0; k < 1 + round % 4; ++k) text[next() % text.size()] = bytes[next() % bytes.size()];
    Transcript t;
    try {
      // Pieces of 1 to 200 bytes combine damage with cuts. A reading that succeeds is not compared
      // with anything; an exception other than OsmXmlError escapes and fails the test.
      ReadOsmXml(Pieces(text, 1 + next() % 200), t);
    } catch (const OsmXmlError&) {
    }
  }
}

}  // namespace
}  // namespace kw
