/*
 * Converts form resources between a binary layout that starts with "TPF0" and an indented text
 * form, in both directions. TBinaryReader walks the bytes once with a read position and writes
 * each object header, its "name = value" properties, its child objects and a closing "end".
 * TTextReader parses that text with its own position and emits the same kind bytes, flags and
 * lengths. Both recurse per object and per value, with a depth count capped by kMaxDepth, and both
 * report problems by throwing EFormResourceError; the text side adds the line it reached. The
 * binary side shapes its text so the text side reads each value back into a kind of the layout;
 * for example, floats always carry a point or an exponent.
 */
#include "services/toolbox/form_resources.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <type_traits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"

namespace {

// Value kinds of the binary layout.
enum : std::uint8_t {
  // The kind byte stored before each value; the reader and the writer share these numbers.
  kNull = 0, kList = 1, kInt8 = 2, kInt16 = 3, kInt32 = 4, kExtended = 5, kString = 6, kIdent = 7, kFalse = 8,
  kTrue = 9, kBinary = 10, kSet = 11, kLString = 12, kNil = 13, kCollection = 14, kSingle = 15, kCurrency = 16,
  kDate = 17, kWString = 18, kInt64 = 19, kUtf8String = 20, kDouble = 21
};
// Flags are kept in the low four bits of an optional prefix byte whose high four bits are all set;
// an object without flags has no prefix byte.
enum : std::uint8_t { kFlagInherited = 1, kFlagChildPos = 2, kFlagInline = 4 };

// Nesting deeper than this is refused rather than followed (a damaged file
// must not exhaust the stack).
constexpr int kMaxDepth = 200;
constexpr const char* kCrLf = "\r\n";

// Puts the file name between the marks and spaces used by every error message here.
std::string Quoted(const std::string& fileName) { return "\xAB " + fileName + " \xBB"; }

// ==================================================================== binary -> text

class TBinaryReader {
 public:
  // The reader keeps only a view of the bytes and a reference to the name, so both must outlive
  // it; the free functions below use a reader only for the length of one call.
  TBinaryReader(std::string_view bytes, const std::string& fileName) : data_(bytes), file_(fileName) {}

  // The first four bytes must be the signature, followed by the one root object; any bytes after
  // its end are not looked at.
  std::string Convert() {
    if (data_.size() < 4 || data_.substr(0, 4) != "TPF0")
      throw EFormResourceError("Le fichier " + Quoted(file_) + " n'est pas une ressource de fiche (TPF0 attendu).");
    pos_ = 4;
    std::string out;
    ReadObject(out, 0);
    return out;
  }

 private:
  [[noreturn]] void Cut() const {
    throw EFormResourceError("La ressource de fiche " + Quoted(file_) + " est tronqu\xE9" "e ou endommag\xE9" "e.");
  }
  // This compares against the bytes left instead of adding n to the position, so a huge n cannot
  // overflow the sum and slip past the check.
  void Need(std::size_t n) const {
    if (n > data_.size() - pos_) Cut();
  }
  std::uint8_t Byte() {
    Need(1);
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  std::uint8_t Peek() {
    Need(1);
    return static_cast<std::uint8_t>(data_[pos_]);
  }
  template <typename T>
  T Fixed() {
    Need(sizeof(T));
    T value;
    std::memcpy(&value, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }
  std::string Bytes(std::size_t n) {
    Need(n);
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  // A string of up to 255 bytes after its one-byte length.
  std::string ShortStr() { return Bytes(Byte()); }
  // A name of the tree (class, component, property, identifier): letters,
  // digits, "_" and ".", not starting with a digit or "."; `optional` lets it be empty. Anything else cannot be
  // written as text: the file is damaged.
  std::string Name(bool optional = false) {
    std::string name = ShortStr();
    if (name.empty() && !optional) Cut();
    if (!name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '.')) Cut();
    for (const char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) Cut();
    return name;
  }
  // A negative 32-bit length means damage; Bytes then checks the length against the bytes left.
  std::size_t Length32() {
    const std::int32_t n = Fixed<std::int32_t>();
    if (n < 0) Cut();
    return static_cast<std::size_t>(n);
  }

  // Two spaces per nesting level.
  static std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

  // The object header is an optional flag byte, then the child position as a kind-prefixed integer
  // when that flag is set, then the class name and an object name that may be empty. It is written
  // as, for example, "inherited Panel1: TPanel [2]".
  void ReadObject(std::string& out, int depth) {
    if (depth > kMaxDepth) Cut();
    std::uint8_t flags = 0;
    long long position = 0;
    // A first byte with the high four bits set is read as the flag prefix, not as a name length.
    if ((Peek() & 0xF0) == 0xF0) {
      flags = Byte() & 0x0F;
      if (flags & kFlagChildPos) position = ReadInteger(Byte());
    }
    const std::string className = Name();
    const std::string name = Name(true);
    out += Indent(depth);
    out += (flags & kFlagInherited) ? "inherited " : (flags & kFlagInline) ? "inline " : "object ";
    if (!name.empty()) out += name + ": ";
    out += className;
    if (flags & kFlagChildPos) out += " [" + std::to_string(position) + "]";
    out += kCrLf;
    // Properties run until a zero byte, which cannot start a property because a property name may
    // not be empty.
    while (Peek() != 0) {
      const std::string property = Name();
      out += Indent(depth + 1) + property + " = ";
      ReadValue(out, Byte(), depth + 1);
      out += kCrLf;
    }
    // Steps over the zero that ends the properties; the child objects follow, also ended by a
    // zero.
    ++pos_;
    while (Peek() != 0) ReadObject(out, depth + 1);
    ++pos_;
    out += Indent(depth) + "end" + kCrLf;
  }

  // Each stored integer is widened to long long with its sign kept; any other kind byte where an
  // integer is required means damage.
  long long ReadInteger(std::uint8_t kind) {
    switch (kind) {
      case kInt8: return Fixed<std::int8_t>();
      case kInt16: return Fixed<std::int16_t>();
      case kInt32: return Fixed<std::int32_t>();
      case kInt64: return Fixed<std::int64_t>();
      default: Cut();
    }
  }

  template <typename T>
  static std::string FloatText(T value, char suffix) {
    std::string text;
    if (std::isnan(value)) {
      text = std::signbit(value) ? "-nan" : "+nan";
    } else if (std::isinf(value)) {
      text = value < 0 ? "-inf" : "+inf";
    } else {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      text.assign(buffer, result.ptr);
      if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    }
    if (suffix != 0) text += suffix;
    return text;
  }

  // Quoted runs for printable characters, "#n" for the others; units above
  // 255 (wide strings) always as "#n".
  static std::string StringText(const std::vector<std::uint32_t>& units) {
    // An empty string is written as two quotes so it still reads back as a string.
    if (units.empty()) return "''";
    std::string out;
    bool open = false;
    // Example: the units 'a', 10, 'b' give 'a'#10'b', and a quote inside a run is doubled, so it's
    // gives 'it''s'.
    for (const std::uint32_t u : units) {
      if (u >= 32 && u <= 255 && u != 127) {
        if (!open) out += '\'';
        open = true;
        if (u == '\'') out += '\'';
        out += static_cast<char>(u);
      } else {
        if (open) out += '\'';
        open = false;
        out += "#" + std::to_string(u);
      }
    }
    if (open) out += '\'';
    return out;
  }
  // Each byte becomes one unit from 0 to 255.
  static std::vector<std::uint32_t> Units(const std::string& bytes) {
    std::vector<std::uint32_t> units;
    units.reserve(bytes.size());
    for (const char c : bytes) units.push_back(static_cast<unsigned char>(c));
    return units;
  }
  // Decodes UTF-8 into UTF-16 units for StringText. A lead byte whose top bits match no sequence
  // length, or a sequence cut off by the end of the bytes, passes through as a single unit;
  // continuation bytes contribute only their low six bits.
  static std::vector<std::uint32_t> Utf8Units(const std::string& bytes) {
    std::vector<std::uint32_t> units;
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
      if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) {
        units.push_back(c);
        ++i;
        continue;
      }
      std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += static_cast<std::size_t>(extra) + 1;
      // Code points above 0xFFFF become surrogate pairs: 0x1F600 minus 0x10000 is 0xF600, which
      // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      if (code > 0xFFFF) {
        code -= 0x10000;
        units.push_back(0xD800 + (code >> 10));
        units.push_back(0xDC00 + (code & 0x3FF));
      } else {
        units.push_back(code);
      }
    }
    return units;
  }

  void ReadValue(std::string& out, std::uint8_t kind, int depth) {
    if (depth > kMaxDepth) Cut();
    switch (kind) {
      case kNull: out += "Null"; return;
      case kInt8: case kInt16: case kInt32: case kInt64: out += std::to_string(ReadInteger(kind)); return;
      case kExtended: {
        const std::string raw = Bytes(10);
        long double value = 0;
        std::memcpy(&value, raw.data(), 10);
        out += FloatText(value, 0);
        return;
      }
      case kSingle: out += FloatText(Fixed<float>(), 's'); return;
      case kDouble: out += FloatText(Fixed<double>(), 0); return;
      case kDate: out += FloatText(Fixed<double>(), 'd'); return;
      case kCurrency: {
        // Exact: the scaled integer written as a decimal with four places at most.
        const std::int64_t scaled = Fixed<std::int64_t>();
        const std::uint64_t magnitude =
            scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
        // Example: 12345 gives "1.2345c", 12000 gives "1.2c", and -50000 gives "-5.0c", because
        // one digit always stays after the point.
        std::string fraction = std::to_string(magnitude % 10000);
        fraction.insert(0, 4 - fraction.size(), '0');
        while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
        out += (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction + "c";
        return;
      }
      case kString: out += StringText(Units(ShortStr())); return;
      // A byte string with a 32-bit length, for texts longer than a short string allows.
      case kLString: out += StringText(Units(Bytes(Length32()))); return;
      case kUtf8String: out += StringText(Utf8Units(Bytes(Length32()))); return;
      case kWString: {
        const std::size_t n = Length32();
        // The count is checked against the bytes left before the loop, so a damaged count fails at
        // once instead of filling the vector first.
        if (n > (data_.size() - pos_) / 2) Cut();
        std::vector<std::uint32_t> units;
        for (std::size_t i = 0; i < n; ++i) units.push_back(Fixed<std::uint16_t>());
        out += StringText(units);
        return;
      }
      case kIdent: out += Name(); return;
      case kFalse: out += "False"; return;
      case kTrue: out += "True"; return;
      case kNil: out += "nil"; return;
      // Element names are read until an empty one and written as "[a, b]"; an empty set is written
      // as "[]".
      case kSet: {
        out += '[';
        for (bool first = true;; first = false) {
          const std::string element = Name(true);
          if (element.empty()) break;
          if (!first) out += ", ";
          out += element;
        }
        out += ']';
        return;
      }
      // Each item goes on its own line one level deeper, and a zero kind byte ends the list.
      case kList: {
        out += '(';
        while (Peek() != 0) {
          out += kCrLf + Indent(depth + 1);
          ReadValue(out, Byte(), depth + 1);
        }
        ++pos_;
        out += ')';
        return;
      }
      // Hex digits between braces, 32 bytes (64 digits) per line.
      case kBinary: {
        const std::string bytes = Bytes(Length32());
        out += '{';
        static const char* hex = "0123456789ABCDEF";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          if (i % 32 == 0) out += kCrLf + Indent(depth + 1);
          out += hex[static_cast<unsigned char>(bytes[i]) >> 4];
          out += hex[static_cast<unsigned char>(bytes[i]) & 15];
        }
        out += '}';
        return;
      }
      // Each item has an optional integer index, written as "item [n]", then a required list kind
      // byte, its properties up to a zero, and "end"; a zero after the last item closes the
      // collection.
      case kCollection: {
        out += '<';
        while (Peek() != 0) {
          out += kCrLf + Indent(depth + 1) + "item";
          const std::uint8_t next = Peek();
          if (next == kInt8 || next == kInt16 || next == kInt32) out += " [" + std::to_string(ReadInteger(Byte())) + "]";
          if (Byte() != kList) Cut();
          out += kCrLf;
          while (Peek() != 0) {
            const std::string property = Name();
            out += Indent(depth + 2) + property + " = ";
            ReadValue(out, Byte(), depth + 2);
            out += kCrLf;
          }
          ++pos_;
          out += Indent(depth + 1) + "end";
        }
        ++pos_;
        out += '>';
        return;
      }
      default: Cut();
    }
  }

  std::string_view data_;
  const std::string& file_;
  // Read position into data_, advanced by each read.
  std::size_t pos_ = 0;
};

// ==================================================================== text -> binary

class TTextReader {
 public:
  // Same lifetime rule as TBinaryReader: the text and the name are referenced, not copied.
  TTextReader(std::string_view text, const std::string& fileName) : text_(text), file_(fileName) {}

  // Writes the signature and then exactly one root object; anything but blanks after its "end"
  // fails.
  std::string Convert() {
    out_ = "TPF0";
    SkipBlanks();
    WriteObject(0);
    SkipBlanks();
    if (pos_ < text_.size()) Fail("texte en trop apr\xE8s la fin de la fiche");
    return out_;
  }

 private:
  // The reported line is one plus the newlines before the current position, that is, the line
  // where parsing stopped.
  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line;
    throw EFormResourceError("Description de fiche " + Quoted(file_) + " incorrecte, ligne " + std::to_string(line) +
                             " : " + what + ".");
  }
  // Any byte up to and including space counts as blank, so line ends and tabs are included.
  void SkipBlanks() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
  }
  char PeekChar() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Expect(char c) {
    if (PeekChar() != c) Fail(std::string("\xAB ") + c + " \xBB attendu");
    ++pos_;
  }
  static bool IdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  }
  std::string Ident() {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IdentChar(text_[pos_])) ++pos_;
    if (pos_ == start) Fail("identificateur attendu");
    return std::string(text_.substr(start, pos_ - start));
  }
  // A case-insensitive check that consumes nothing. The word must end at the end of the text or
  // before a character that cannot continue an identifier, so "objects" is not "object".
  bool NextWordIs(const char* word) {
    SkipBlanks();
    const std::size_t n = std::strlen(word);
    if (text_.size() - pos_ < n || CompareText(std::string(text_.substr(pos_, n)), word) != 0) return false;
    return pos_ + n >= text_.size() || !IdentChar(text_[pos_ + n]);
  }

  // Writes a length byte followed by the bytes, the form that Name and ShortStr read back;
  // anything longer than 255 fails.
  void Short(const std::string& s) {
    if (s.size() > 255) Fail("nom trop long");
    out_ += static_cast<char>(s.size());
    out_ += s;
  }
  template <typename T>
  void Put(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out_.append(raw, sizeof(T));
  }
  // Picks the smallest kind that holds the value: 100 goes as kInt8, 300 as kInt16 and 70000 as
  // kInt32.
  void Integer(long long v) {
    if (v >= -128 && v <= 127) {
      out_ += static_cast<char>(kInt8);
      Put(static_cast<std::int8_t>(v));
    } else if (v >= -32768 && v <= 32767) {
      out_ += static_cast<char>(kInt16);
      Put(static_cast<std::int16_t>(v));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      out_ += static_cast<char>(kInt32);
      Put(static_cast<std::int32_t>(v));
    } else {
      out_ += static_cast<char>(kInt64);
      Put(static_cast<std::int64_t>(v));
    }
  }

  // Mirrors ReadObject. A case-insensitive keyword is followed by "name: Class" or a bare class
  // name, which leaves the object name empty, then an optional "[n]" position. Properties come
  // next, then child objects, then "end".
  void WriteObject(int depth) {
    if (depth > kMaxDepth) Fail("imbrication trop profonde");
    std::uint8_t flags = 0;
    if (NextWordIs("inherited")) flags = kFlagInherited;
    else if (NextWordIs("inline")) flags = kFlagInline;
    else if (!NextWordIs("object")) Fail("\xAB object \xBB attendu");
    // Consumes the keyword that NextWordIs only looked at.
    Ident();
    std::string name = Ident(), className;
    if (PeekChar() == ':') {
      ++pos_;
      className = Ident();
    } else {
      className = name;
      name.clear();
    }
    long long position = 0;
    if (PeekChar() == '[') {
      ++pos_;
      flags |= kFlagChildPos;
      position = IntegerToken();
      Expect(']');
    }
    // The prefix byte is written only when a flag is set, matching the reader, which treats any
    // first byte with the high bits set as that prefix.
    if (flags != 0) {
      out_ += static_cast<char>(0xF0 | flags);
      if (flags & kFlagChildPos) Integer(position);
    }
    Short(className);
    Short(name);
    // The property list ends at "end" or at the keyword of a child object; in either case the zero
    // written after the loop closes it.
    while (!NextWordIs("end") && !NextWordIs("object") && !NextWordIs("inherited") && !NextWordIs("inline")) {
      if (pos_ >= text_.size()) Fail("\xAB end \xBB attendu");
      Short(Ident());
      Expect('=');
      WriteValue(depth + 1);
    }
    out_ += '\0';
    while (!NextWordIs("end")) {
      if (pos_ >= text_.size()) Fail("\xAB end \xBB attendu");
      WriteObject(depth + 1);
    }
    // Consumes the "end"; the zero after it closes the child list.
    Ident();
    out_ += '\0';
  }

  // Reads an optional sign, an optional "$" for hex, then hex digits in either base. In decimal,
  // "12ab" is scanned whole and then fails as an incorrect number. The sign is applied after the
  // digits are parsed.
  long long IntegerToken() {
    SkipBlanks();
    const std::size_t start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    const bool hex = pos_ < text_.size() && text_[pos_] == '$';
    if (hex) ++pos_;
    const std::size_t digits = pos_;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ == digits) Fail("nombre attendu");
    long long v = 0;
    const std::string_view body = text_.substr(digits, pos_ - digits);
    const auto result = std::from_chars(body.data(), body.data() + body.size(), v, hex ? 16 : 10);
    if (result.ec != std::errc() || result.ptr != body.data() + body.size()) Fail("nombre incorrect");
    return text_[start] == '-' ? -v : v;
  }

  // "[-]digits[.up to four digits]" as the scaled integer, without rounding;
  // false for any other shape (exponents, more places), read as a number.
  static bool ExactCurrency(std::string_view body, std::int64_t& scaled) {
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    const std::size_t dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    std::string fraction(dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1));
    if (whole.empty() || fraction.size() > 4) return false;
    for (const char c : whole)
      if (c < '0' || c > '9') return false;
    for (const char c : fraction)
      if (c < '0' || c > '9') return false;
    // Pads the fraction to four places and reads whole and fraction as one integer: "1.5" gives
    // 15000 and "-0.0001" gives -1.
    fraction.append(4 - fraction.size(), '0');
    std::uint64_t value = 0;
    for (const char c : std::string(whole) + fraction) {
      // Stops before value * 10 + 9 could wrap around.
      if (value > (UINT64_MAX - 9) / 10) return false;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The negative side reaches one further, to the magnitude of INT64_MIN.
    if (value > (negative ? 9223372036854775808ull : 9223372036854775807ull)) return false;
    scaled = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
  }

  // Decides between integer and float from the token's shape. A "$" after an optional sign is a
  // hex integer, and digits with no point, exponent or suffix are an integer. Otherwise the token
  // is parsed as a long double and written with the kind that its 's', 'c' or 'd' suffix selects.
  void Number() {
    const std::size_t start = pos_;
    std::size_t end = pos_;
    if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) ++end;
    if (end < text_.size() && text_[end] == '$') {
      Integer(IntegerToken());
      return;
    }
    bool isFloat = false, special = false;
    // "inf" and "nan" are recognised only after a sign, the form FloatText writes them in.
    if (end > start && text_.size() - end >= 3 &&
        (CompareText(text_.substr(end, 3), "inf") == 0 || CompareText(text_.substr(end, 3), "nan") == 0)) {
      end += 3;
      isFloat = special = true;
    }
    while (end < text_.size() && !special) {
      const char c = text_[end];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        ++end;
      } else if (c == '.' || c == 'e' || c == 'E' ||
                 ((c == '-' || c == '+') && end > start && (text_[end - 1] == 'e' || text_[end - 1] == 'E'))) {
        isFloat = true;
        ++end;
      } else {
        break;
      }
    }
    // The suffix is only looked at here, and the position moves past it once the body has parsed.
    // A suffix without a point still takes the float path, so "5c" is currency 5.
    char suffix = end < text_.size() ? text_[end] : '\0';
    if (suffix != 's' && suffix != 'c' && suffix != 'd') suffix = '\0';
    if (!isFloat && suffix == '\0') {
      Integer(IntegerToken());
      return;
    }
    std::string_view body = text_.substr(start, end - start);
    // from_chars does not accept a leading "+", so it is dropped here while "-" is kept.
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    long double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec != std::errc() || result.ptr != body.data() + body.size()) Fail("nombre incorrect");
    pos_ = end + (suffix != '\0' ? 1 : 0);
    // A single or a date is read at its own width: going through the long
    // double would round twice, and the shortest text the writer gives
    // would come back as a neighbouring value.
    const auto exactly = [&](auto& narrow) {
      using T = std::remove_reference_t<decltype(narrow)>;
      if (std::from_chars(body.data(), body.data() + body.size(), narrow).ec == std::errc()) return narrow;
      // Out of the type's range: its infinity, or zero for a value too small.
      const long double top = std::numeric_limits<T>::max();
      if (value > top) narrow = std::numeric_limits<T>::infinity();
      else if (value < -top) narrow = -std::numeric_limits<T>::infinity();
      else narrow = static_cast<T>(value);
      return narrow;
    };
    switch (suffix) {
      case 's': {
        float single = 0;
        out_ += static_cast<char>(kSingle);
        Put(exactly(single));
        break;
      }
      case 'd': {
        double date = 0;
        out_ += static_cast<char>(kDate);
        Put(exactly(date));
        break;
      }
      case 'c': {
        std::int64_t exact = 0;
        if (ExactCurrency(body, exact)) {
          out_ += static_cast<char>(kCurrency);
          Put(exact);
          break;
        }
        // Shapes that ExactCurrency rejects are rounded to the nearest unit: "1.23456c" gives
        // 12345.6, stored as 12346.
        const long double scaled = value * 10000.0L;
        // The negated comparison also rejects NaN.
        if (!(scaled > -9223372036854775808.0L && scaled < 9223372036854775808.0L)) Fail("nombre hors limites");
        out_ += static_cast<char>(kCurrency);
        Put(static_cast<std::int64_t>(std::llroundl(scaled)));
        break;
      }
      default: {
        out_ += static_cast<char>(kExtended);
        char raw[sizeof(long double)] = {};
        std::memcpy(raw, &value, sizeof(long double));
        out_.append(raw, 10);
      }
    }
  }

  // A string: quoted runs and "#n" characters, parts joined by "+".
  void String() {
    std::vector<std::uint32_t> units;
    bool wide = false;
    SkipBlanks();
    while (true) {
      const char c = pos_ < text_.size() ? text_[pos_] : '\0';
      if (c == '\'') {
        ++pos_;
        while (true) {
          // A quoted run may not span lines, and "''" inside it stands for one quote.
          if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail("cha\xEEne non termin\xE9" "e");
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              units.push_back('\'');
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          units.push_back(static_cast<unsigned char>(text_[pos_++]));
        }
      } else if (c == '#') {
        ++pos_;
        const long long code = IntegerToken();
        // "#n" accepts 0 to 65535, and any code above 255 makes the whole string wide.
        if (code < 0 || code > 0xFFFF) Fail("caract\xE8re hors limites");
        if (code > 255) wide = true;
        units.push_back(static_cast<std::uint32_t>(code));
      } else {
        Fail("cha\xEEne attendue");
      }
      // Parts written next to each other, as in 'a'#10'b', continue without blanks; across blanks,
      // only a "+" joins the next part.
      if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) continue;
      const std::size_t after = pos_;
      if (PeekChar() == '+') {
        ++pos_;
        SkipBlanks();
        continue;
      }
      pos_ = after;
      break;
    }
    // A wide string stores a 32-bit count of 16-bit units. A byte string uses the one-byte length
    // up to 255 bytes and a 32-bit length beyond that.
    if (wide) {
      out_ += static_cast<char>(kWString);
      Put(static_cast<std::int32_t>(units.size()));
      for (const std::uint32_t u : units) Put(static_cast<std::uint16_t>(u));
      return;
    }
    std::string bytes;
    for (const std::uint32_t u : units) bytes += static_cast<char>(u);
    if (bytes.size() <= 255) {
      out_ += static_cast<char>(kString);
      Short(bytes);
    } else {
      out_ += static_cast<char>(kLString);
      Put(static_cast<std::int32_t>(bytes.size()));
      out_ += bytes;
    }
  }

  // Chooses the value kind from the first non-blank character. A quote or "#" starts a string, and
  // a digit, sign or "$" a number. "[" starts a set, "(" a list, "{" binary data and "<" a
  // collection; anything else is an identifier.
  void WriteValue(int depth) {
    if (depth > kMaxDepth) Fail("imbrication trop profonde");
    const char c = PeekChar();
    if (c == '\0') Fail("valeur attendue");
    if (c == '\'' || c == '#') {
      String();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '$') {
      Number();
    } else if (c == '[') {
      ++pos_;
      out_ += static_cast<char>(kSet);
      // An empty set "[]" writes only the zero that ends the names.
      if (PeekChar() != ']') {
        while (true) {
          Short(Ident());
          if (PeekChar() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      }
      Expect(']');
      out_ += '\0';
    } else if (c == '(') {
      ++pos_;
      // Values follow until ")"; an unclosed list reaches the end of the text, where WriteValue
      // fails.
      out_ += static_cast<char>(kList);
      while (PeekChar() != ')') WriteValue(depth + 1);
      ++pos_;
      out_ += '\0';
    } else if (c == '{') {
      ++pos_;
      std::string bytes;
      int high = -1;
      // Blanks between digits are skipped, so the digit lines that ReadValue writes read back:
      // "{0A FF}" gives two bytes.
      while (PeekChar() != '}') {
        if (pos_ >= text_.size()) Fail("\xAB } \xBB attendu");
        const char h = text_[pos_++];
        if (!std::isxdigit(static_cast<unsigned char>(h))) Fail("chiffre hexad\xE9" "cimal attendu");
        const int v = std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::toupper(h) - 'A' + 10);
        if (high < 0) {
          high = v;
        } else {
          bytes += static_cast<char>(high * 16 + v);
          high = -1;
        }
      }
      if (high >= 0) Fail("nombre impair de chiffres hexad\xE9" "cimaux");
      ++pos_;
      out_ += static_cast<char>(kBinary);
      Put(static_cast<std::int32_t>(bytes.size()));
      out_ += bytes;
    } else if (c == '<') {
      ++pos_;
      out_ += static_cast<char>(kCollection);
      while (PeekChar() != '>') {
        // Each item starts with the word "item" and an optional "[n]" index, then a list kind
        // byte, then properties up to "end", matching what ReadValue expects.
        if (!NextWordIs("item")) Fail("\xAB item \xBB attendu");
        Ident();
        if (PeekChar() == '[') {
          ++pos_;
          Integer(IntegerToken());
          Expect(']');
        }
        out_ += static_cast<char>(kList);
        while (!NextWordIs("end")) {
          if (pos_ >= text_.size()) Fail("\xAB end \xBB attendu");
          Short(Ident());
          Expect('=');
          WriteValue(depth + 2);
        }
        Ident();
        out_ += '\0';
      }
      ++pos_;
      out_ += '\0';
    } else {
      const std::string word = Ident();
      // True, False, nil and Null match regardless of case; any other word is stored as an
      // identifier.
      if (CompareText(word, "True") == 0) out_ += static_cast<char>(kTrue);
      else if (CompareText(word, "False") == 0) out_ += static_cast<char>(kFalse);
      else if (CompareText(word, "nil") == 0) out_ += static_cast<char>(kNil);
      else if (CompareText(word, "Null") == 0) out_ += static_cast<char>(kNull);
      else {
        out_ += static_cast<char>(kIdent);
        Short(word);
      }
    }
  }

  std::string_view text_;
  const std::string& file_;
  std::size_t pos_ = 0;
  // The bytes built so far, which Convert returns.
  std::string out_;
};

}  // namespace

std::string FormTextToBinary(std::string_view text, const std::string& fileName) {
  return TTextReader(text, fileName).Convert();
}

std::string FormBinaryToText(std::string_view bytes, const std::string& fileName) {
  return TBinaryReader(bytes, fileName).Convert();
}

void SaveFormTextAsResource(const std::string& fileName, const std::string& text) {
  // The conversion runs before the write, so text that fails to parse throws before
  // WriteFileAtomic is called.
  WriteFileAtomic(fileName, FormTextToBinary(text, fileName));
}

std::string LoadFormResourceAsText(const std::string& fileName) {
  // The bytes are a temporary that lives until the end of this statement, which is long enough for
  // the reader's view of them.
  return FormBinaryToText(ReadFileBytes(fileName), fileName);
}
