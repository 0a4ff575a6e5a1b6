// The OSM XML reader: a scanner over the text as it comes in pieces. Each
// piece is appended to what is left of the one before (at most one unfinished
// tag), and the complete markup in it is read: a tag that runs past the end
// is read again whole with the next piece. Ids and coordinates are converted
// with libosmium's own functions, so that the values are those its reader
// would give.
#include "kwmap/import/osm_xml.h"

#include <osmium/osm/location.hpp>
#include <osmium/osm/types_from_string.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace kw {
namespace {

// The longest tag, declaration or CDATA section kept whole while more text
// is read: far more than any OSM element has, and a bound on the memory.
constexpr std::size_t kMaxMarkup = std::size_t{4} << 20;
// Libosmium's limit of a tag's key or value: 256 characters of 4 bytes.
constexpr std::size_t kMaxTagText = 1024;
constexpr std::size_t kMaxCoordinate = 32;
constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kNeedMore = static_cast<std::size_t>(-1);

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The characters of element and attribute names (ASCII letters, digits,
// '_', ':', '.', '-', and every byte of a UTF-8 sequence), looked up in a
// table as names make up much of the text.
constexpr std::array<bool, 256> kNameChar = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<std::size_t>(c)] = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                     (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '.' || c == '-';
  return t;
}();
bool NameChar(char c) { return kNameChar[static_cast<unsigned char>(c)]; }

enum class Encoding : std::uint8_t { kUtf8, kLatin1, kAscii };

// Where an element stands, which decides what it may hold.
enum class Context : std::uint8_t {
  kOsm,         // the root of an extract
  kChange,      // the root of a change file
  kSection,     // create, modify, delete
  kNode,
  kWay,
  kRelation,
  kLeaf,        // tag, nd, member, bounds: nothing inside
  kOther,       // an unknown element of the root: text only
  kChangeset,   // skipped with all it holds
};

struct Attribute {
  std::string_view name;
  std::string_view raw;  // as written, between the quotes
};

// The length of the UTF-8 sequence at `p` (of `n` bytes) that is an XML
// character, or 0.
std::size_t Utf8Length(const unsigned char* p, std::size_t n) {
  const unsigned char c = p[0];
  const auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < n && p[i] >= lo && p[i] <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2)) return 0;
    // U+FFFE and U+FFFF are no characters.
    return c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE ? 0 : 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool XmlCharacter(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The character an entity or character reference (the text between '&' and
// ';') stands for; false when it is none.
bool Reference(std::string_view ref, std::string& out) {
  struct Named {
    std::string_view name;
    char c;
  };
  static constexpr std::array<Named, 5> kNamed = {{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
  for (const Named& n : kNamed)
    if (ref == n.name) {
      out += n.c;
      return true;
    }
  if (ref.size() < 2 || ref[0] != '#') return false;
  const bool hex = ref[1] == 'x';
  const std::string_view digits = ref.substr(hex ? 2 : 1);
  std::uint32_t cp = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !XmlCharacter(cp)) return false;
  AppendUtf8(out, cp);
  return true;
}

// A plain number within the range of a latitude or longitude, as libosmium
// can convert it exactly (it would turn 1e308 into anything).
bool SoundCoordinate(std::string_view value, bool latitude) {
  const double range = latitude ? 90.0 : 180.0;
  if (value.empty() || value.size() > kMaxCoordinate) return false;
  double v = 0;
  const char* end = value.data() + value.size();
  const auto [at, ec] = std::from_chars(value.data(), end, v, std::chars_format::fixed);
  return ec == std::errc() && at == end && std::isfinite(v) && v >= -range && v <= range;
}

std::string Printable(std::string_view v) {
  std::string out;
  for (const char c : v.substr(0, kMaxCoordinate + 1)) out += c >= ' ' && c < '\x7f' && c != '"' ? c : '?';
  return out;
}

class Reader {
 public:
  Reader(OsmXmlHandler& handler, const std::function<void()>& afterPiece)
      : handler_(handler), afterPiece_(afterPiece) {}

  void Run(const OsmXmlSource& source) {
    for (;;) {
      std::string piece = source();
      const bool end = piece.empty();
      Take(std::move(piece));
      Scan(end);
      if (afterPiece_) afterPiece_();
      if (end) break;
    }
    Finish();
  }

 private:
  struct Open {
    Context context;
    std::string name;
  };

  // A refused coordinate has its own message, the line after it.
  [[noreturn]] void Fail(const std::string& what, bool coordinate = false) const {
    const auto at = static_cast<std::ptrdiff_t>(std::min(at_, buf_.size()));
    const std::string line = std::to_string(lines_ + static_cast<std::size_t>(std::count(buf_.begin(), buf_.begin() + at, '\n')) + 1);
    throw OsmXmlError(coordinate ? what + " (line " + line + ")" : "line " + line + ": " + what);
  }

  // The next piece after what is left of the text before.
  void Take(std::string piece) {
    lines_ += static_cast<std::size_t>(std::count(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_), '\n'));
    if (pos_ >= buf_.size()) {
      buf_ = std::move(piece);
    } else {
      buf_.erase(0, pos_);
      if (buf_.size() > kMaxMarkup) {
        at_ = 0;
        Fail("a tag or declaration longer than " + std::to_string(kMaxMarkup >> 20) + " MB");
      }
      buf_ += piece;
    }
    pos_ = 0;
  }

  void Scan(bool end) {
    const std::size_t n = buf_.size();
    if (!started_) {
      // A byte order mark in front, perhaps in more than one piece.
      const int mark = Begins(pos_, "\xEF\xBB\xBF");
      if (mark < 0 && !end) return;
      started_ = true;
      if (mark > 0) pos_ += 3;
    }
    while (pos_ < n) {
      if (inComment_) {
        const std::size_t close = buf_.find("-->", pos_);
        if (close == std::string::npos) {
          pos_ = std::max(pos_, n >= 2 ? n - 2 : 0);
          break;
        }
        pos_ = close + 3;
        inComment_ = false;
        continue;
      }
      const void* found = std::memchr(buf_.data() + pos_, '<', n - pos_);
      const std::size_t lt = found ? static_cast<std::size_t>(static_cast<const char*>(found) - buf_.data()) : n;
      if (stack_.empty()) OutsideText(lt);
      pos_ = lt;
      if (lt == n) break;
      at_ = lt;
      const std::size_t next = Markup(lt);
      if (next == kNeedMore) break;
      pos_ = next;
    }
    if (end && pos_ < n && !inComment_) {
      at_ = pos_;
      Fail("the extract ends inside a tag");
    }
  }

  void Finish() {
    at_ = buf_.size();
    if (inComment_) Fail("the extract ends inside a comment");
    if (!rootSeen_) Fail("the extract has no <osm> element");
    if (!stack_.empty()) Fail("the extract is cut short inside <" + stack_.back().name + ">");
  }

  // Text outside the root element may only be white space.
  void OutsideText(std::size_t end) {
    for (std::size_t i = pos_; i < end; ++i)
      if (!Space(buf_[i])) {
        at_ = i;
        Fail(rootSeen_ ? "text after the end of the root element" : "text before the root element");
      }
  }

  // Whether the text at `at` begins with `s`: 1 yes, 0 no, -1 it ends before it tells.
  int Begins(std::size_t at, std::string_view s) const {
    const std::size_t have = std::min(s.size(), buf_.size() - at);
    if (buf_.compare(at, have, s.substr(0, have)) != 0) return 0;
    return have < s.size() ? -1 : 1;
  }

  // The markup at `lt` (a '<'): where the text after it goes on.
  std::size_t Markup(std::size_t lt) {
    if (lt + 1 >= buf_.size()) return kNeedMore;
    switch (buf_[lt + 1]) {
      case '!': return Bang(lt);
      case '?': return Instruction(lt);
      case '/': return EndTag(lt);
      default: return StartTag(lt);
    }
  }

  std::size_t Bang(std::size_t lt) {
    const int comment = Begins(lt, "<!--"), cdata = Begins(lt, "<![CDATA["), doctype = Begins(lt, "<!DOCTYPE");
    if (comment < 0 || cdata < 0 || doctype < 0) return kNeedMore;
    if (comment > 0) {
      inComment_ = true;
      return lt + 4;
    }
    if (cdata > 0) {
      if (stack_.empty()) Fail("a CDATA section outside the root element");
      const std::size_t close = buf_.find("]]>", lt + 9);
      return close == std::string::npos ? kNeedMore : close + 3;
    }
    if (doctype == 0) Fail("not well-formed markup after '<!'");
    if (rootSeen_) Fail("a document type after the root element");
    int brackets = 0;
    for (std::size_t i = lt + 9; i < buf_.size(); ++i) {
      const char c = buf_[i];
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
      if (c != '>' || brackets > 0) continue;
      // Entities could multiply the text without bound: none are taken.
      if (std::string_view(buf_).substr(lt, i - lt).find("<!ENTITY") != std::string_view::npos)
        Fail("XML entities are not supported");
      return i + 1;
    }
    return kNeedMore;
  }

  // A processing instruction; of the XML declaration the encoding counts.
  std::size_t Instruction(std::size_t lt) {
    const std::size_t close = buf_.find("?>", lt + 2);
    if (close == std::string::npos) return kNeedMore;
    const std::string_view text = std::string_view(buf_).substr(lt + 2, close - lt - 2);
    if (text.substr(0, 3) == "xml" && (text.size() == 3 || Space(text[3]))) {
      if (rootSeen_ || sawMarkup_) Fail("the XML declaration is not at the start");
      Declaration(text.substr(3));
    }
    sawMarkup_ = true;
    return close + 2;
  }

  void Declaration(std::string_view text) {
    const std::size_t key = text.find("encoding");
    if (key == std::string_view::npos) return;
    std::size_t i = key + 8;
    while (i < text.size() && (Space(text[i]) || text[i] == '=')) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) Fail("a damaged XML declaration");
    const std::size_t end = text.find(text[i], i + 1);
    if (end == std::string_view::npos) Fail("a damaged XML declaration");
    std::string name(text.substr(i + 1, end - i - 1));
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (name == "UTF-8") encoding_ = Encoding::kUtf8;
    else if (name == "ISO-8859-1" || name == "LATIN1") encoding_ = Encoding::kLatin1;
    else if (name == "US-ASCII" || name == "ASCII") encoding_ = Encoding::kAscii;
    else Fail("the encoding " + Printable(name) + " is not read (only UTF-8, ISO-8859-1 and US-ASCII)");
  }

  std::size_t EndTag(std::size_t lt) {
    const void* found = std::memchr(buf_.data() + lt + 2, '>', buf_.size() - lt - 2);
    if (found == nullptr) return kNeedMore;
    const auto gt = static_cast<std::size_t>(static_cast<const char*>(found) - buf_.data());
    std::string_view name = std::string_view(buf_).substr(lt + 2, gt - lt - 2);
    while (!name.empty() && Space(name.back())) name.remove_suffix(1);
    if (stack_.empty()) Fail("</" + Printable(name) + "> ends no element");
    if (name != stack_.back().name)
      Fail("</" + Printable(name) + "> where </" + stack_.back().name + "> should be");
    Close();
    return gt + 1;
  }

  // A start tag, read whole with its attributes before anything is done.
  std::size_t StartTag(std::size_t lt) {
    const std::size_t n = buf_.size();
    std::size_t i = lt + 1;
    while (i < n && NameChar(buf_[i])) ++i;
    if (i >= n) return kNeedMore;
    if (i == lt + 1) Fail("not well-formed markup after '<'");
    const std::string_view name = std::string_view(buf_).substr(lt + 1, i - lt - 1);
    attributes_.clear();
    bool empty = false;
    for (;;) {
      const std::size_t before = i;
      while (i < n && Space(buf_[i])) ++i;
      if (i >= n) return kNeedMore;
      if (buf_[i] == '>') break;
      if (buf_[i] == '/') {
        if (i + 1 >= n) return kNeedMore;
        if (buf_[i + 1] != '>') Fail("a '/' inside the tag <" + Printable(name) + ">");
        empty = true;
        ++i;
        break;
      }
      // Attributes stand apart, and after the name of the element.
      if (i == before) Fail("a damaged tag <" + Printable(name) + ">");
      const std::size_t a = i;
      while (i < n && NameChar(buf_[i])) ++i;
      const std::size_t nameEnd = i;
      while (i < n && Space(buf_[i])) ++i;
      if (i >= n) return kNeedMore;
      if (nameEnd == a || buf_[i] != '=') Fail("a damaged attribute in the tag <" + Printable(name) + ">");
      ++i;
      while (i < n && Space(buf_[i])) ++i;
      if (i >= n) return kNeedMore;
      const char quote = buf_[i];
      if (quote != '"' && quote != '\'') Fail("an attribute value without quotes in <" + Printable(name) + ">");
      const void* close = std::memchr(buf_.data() + i + 1, quote, n - i - 1);
      if (close == nullptr) return kNeedMore;
      const auto end = static_cast<std::size_t>(static_cast<const char*>(close) - buf_.data());
      attributes_.push_back({std::string_view(buf_).substr(a, nameEnd - a), std::string_view(buf_).substr(i + 1, end - i - 1)});
      i = end + 1;
    }
    CheckCoordinates();
    sawMarkup_ = true;
    Start(name);
    if (empty) Close();
    return i + 1;
  }

  // Every lat and lon attribute, of whatever element, is a sound number.
  void CheckCoordinates() const {
    for (const Attribute& a : attributes_) {
      const bool lat = a.name == "lat";
      if ((lat || a.name == "lon") && !SoundCoordinate(a.raw, lat))
        Fail(std::string(kOsmBadCoordinate) + std::string(a.name) + "=\"" + Printable(a.raw) + "\"", true);
    }
  }

  void Push(Context context, std::string_view name) {
    if (stack_.size() >= kMaxDepth) Fail("elements nested deeper than " + std::to_string(kMaxDepth));
    stack_.push_back({context, std::string(name)});
  }

  void Start(std::string_view name) {
    if (stack_.empty()) return Root(name);
    switch (stack_.back().context) {
      case Context::kOsm:
      case Context::kChange: return DataElement(name, false);
      case Context::kSection: return DataElement(name, true);
      case Context::kNode:
        if (name != "tag") Fail("<node> holds <" + Printable(name) + ">");
        AddTag();
        return Push(Context::kLeaf, name);
      case Context::kWay:
        if (name == "nd") AddRef();
        else if (name == "tag") AddTag();
        else if (name != "bounds" && name != "bbox") Fail("<way> holds <" + Printable(name) + ">");
        return Push(Context::kLeaf, name);
      case Context::kRelation:
        if (name != "member" && name != "tag" && name != "bounds" && name != "bbox")
          Fail("<relation> holds <" + Printable(name) + ">");
        return Push(Context::kLeaf, name);
      case Context::kLeaf:
      case Context::kOther: Fail("<" + stack_.back().name + "> holds <" + Printable(name) + ">");
      case Context::kChangeset: return Push(Context::kChangeset, name);
    }
  }

  void Root(std::string_view name) {
    if (rootSeen_) Fail("a second root element <" + Printable(name) + ">");
    if (name != "osm" && name != "osmChange") Fail("the root element is <" + Printable(name) + ">, not <osm>");
    rootSeen_ = true;
    const auto version = std::find_if(attributes_.begin(), attributes_.end(),
                                      [](const Attribute& a) { return a.name == "version"; });
    if (version == attributes_.end()) Fail("<" + std::string(name) + "> has no version");
    if (version->raw != "0.6") Fail("the OSM version " + Printable(version->raw) + " is not read (only 0.6)");
    Push(name == "osm" ? Context::kOsm : Context::kChange, name);
  }

  void DataElement(std::string_view name, bool inSection) {
    if (name == "node") {
      BeginNode();
      return Push(Context::kNode, name);
    }
    if (name == "way") {
      tagText_.clear();
      tagEnds_.clear();
      refs_.clear();
      return Push(Context::kWay, name);
    }
    if (name == "relation") return Push(Context::kRelation, name);
    if (inSection) Fail("<" + Printable(name) + "> in a create, modify or delete section");
    if (name == "create" || name == "modify" || name == "delete") {
      if (stack_.back().context != Context::kChange) Fail("<" + std::string(name) + "> outside a change file");
      return Push(Context::kSection, name);
    }
    if (name == "changeset") return Push(Context::kChangeset, name);
    Push(name == "bounds" ? Context::kLeaf : Context::kOther, name);
  }

  void Close() {
    const Context context = stack_.back().context;
    stack_.pop_back();
    if (context == Context::kNode) {
      handler_.Node(nodeId_, haveLat_ && haveLon_, lat_, lon_, Tags());
    } else if (context == Context::kWay) {
      handler_.Way(refs_, Tags());
    }
  }

  const Attribute* Find(std::string_view name) const {
    for (const Attribute& a : attributes_)
      if (a.name == name) return &a;
    return nullptr;
  }

  void BeginNode() {
    tagText_.clear();
    tagEnds_.clear();
    nodeId_ = 0;
    haveLat_ = haveLon_ = false;
    if (const Attribute* id = Find("id")) nodeId_ = Id(*id);
    if (const Attribute* lat = Find("lat")) {
      lat_ = Coordinate(lat->raw, true);
      haveLat_ = true;
    }
    if (const Attribute* lon = Find("lon")) {
      lon_ = Coordinate(lon->raw, false);
      haveLon_ = true;
    }
  }

  // Through a string of its own with an end, as libosmium reads it.
  std::int64_t Id(const Attribute& a) {
    scratch_.clear();
    Decode(a.raw, scratch_);
    try {
      return osmium::string_to_object_id(scratch_.c_str());
    } catch (const std::range_error& e) {
      Fail(e.what());
    }
  }

  // Checked to be a plain number already, so the text is the value.
  std::int32_t Coordinate(std::string_view raw, bool latitude) {
    scratch_.assign(raw);
    try {
      osmium::Location at;
      if (latitude) return at.set_lat(scratch_.c_str()).y();
      return at.set_lon(scratch_.c_str()).x();
    } catch (const osmium::invalid_location& e) {
      Fail(e.what());
    }
  }

  void AddTag() {
    const Attribute* k = Find("k");
    const Attribute* v = Find("v");
    const std::size_t begin = tagText_.size();
    if (k) Decode(k->raw, tagText_);
    const std::size_t keyEnd = tagText_.size();
    if (v) Decode(v->raw, tagText_);
    if (keyEnd - begin > kMaxTagText) Fail("a tag's key longer than " + std::to_string(kMaxTagText) + " bytes");
    if (tagText_.size() - keyEnd > kMaxTagText)
      Fail("a tag's value longer than " + std::to_string(kMaxTagText) + " bytes");
    tagEnds_.push_back({keyEnd, tagText_.size()});
  }

  void AddRef() {
    const Attribute* ref = Find("ref");
    refs_.push_back(ref ? Id(*ref) : 0);
  }

  std::span<const OsmXmlTag> Tags() {
    tags_.clear();
    std::size_t begin = 0;
    for (const auto& [keyEnd, end] : tagEnds_) {
      const std::string_view text(tagText_);
      tags_.push_back({text.substr(begin, keyEnd - begin), text.substr(keyEnd, end - keyEnd)});
      begin = end;
    }
    return tags_;
  }

  // An attribute's value as it means: references replaced, white space
  // made spaces (a line end of two characters one), in UTF-8.
  void Decode(std::string_view raw, std::string& out) const {
    const auto plain = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 0x20 && u < 0x80 && c != '&' && c != '<';
    };
    std::size_t i = 0;
    while (i < raw.size() && plain(raw[i])) ++i;
    out.append(raw.substr(0, i));
    while (i < raw.size()) {
      const char c = raw[i];
      const auto u = static_cast<unsigned char>(c);
      if (plain(c)) {
        out += c;
        ++i;
      } else if (c == '&') {
        const std::size_t semi = raw.find(';', i + 1);
        if (semi == std::string_view::npos || semi - i > 32 || !Reference(raw.substr(i + 1, semi - i - 1), out))
          Fail("an unknown reference in the value \"" + Printable(raw) + "\"");
        i = semi + 1;
      } else if (c == '\t' || c == '\n' || c == '\r') {
        out += ' ';
        i += c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
      } else if (u < 0x80) {
        Fail(c == '<' ? "a '<' in an attribute value" : "a control character in an attribute value");
      } else {
        i += NonAscii(raw, i, out);
      }
    }
  }

  // Appends the character at `i` (a byte of 0x80 or more); its length.
  std::size_t NonAscii(std::string_view raw, std::size_t i, std::string& out) const {
    const auto u = static_cast<unsigned char>(raw[i]);
    if (encoding_ == Encoding::kLatin1) {
      AppendUtf8(out, u);
      return 1;
    }
    const std::size_t length =
        encoding_ == Encoding::kUtf8 ? Utf8Length(reinterpret_cast<const unsigned char*>(raw.data()) + i, raw.size() - i) : 0;
    if (length == 0) Fail(encoding_ == Encoding::kUtf8 ? "a value that is not UTF-8" : "a value that is not ASCII");
    out.append(raw.substr(i, length));
    return length;
  }

  OsmXmlHandler& handler_;
  const std::function<void()>& afterPiece_;
  std::string buf_;         // the text not yet read, from pos_
  std::size_t pos_ = 0;
  std::size_t at_ = 0;      // where the markup being read begins, for the line of a fault
  std::size_t lines_ = 0;   // the line ends in the text before buf_
  bool started_ = false;    // past the byte order mark, if any
  bool inComment_ = false;
  bool rootSeen_ = false;
  bool sawMarkup_ = false;  // anything but white space before
  Encoding encoding_ = Encoding::kUtf8;
  std::vector<Open> stack_;
  std::vector<Attribute> attributes_;  // of the start tag being read
  std::string scratch_;
  // The node or way being read: its tags (keys and values one after the
  // other; where each key and value ends), its node references.
  std::int64_t nodeId_ = 0;
  bool haveLat_ = false, haveLon_ = false;
  std::int32_t lat_ = 0, lon_ = 0;
  std::string tagText_;
  std::vector<std::pair<std::size_t, std::size_t>> tagEnds_;
  std::vector<OsmXmlTag> tags_;
  std::vector<std::int64_t> refs_;
};

}  // namespace

void ReadOsmXml(const OsmXmlSource& source, OsmXmlHandler& handler, const std::function<void()>& afterPiece) {
  Reader reader(handler, afterPiece);
  reader.Run(source);
}

}  // namespace kw
