/*
 * Turns a binary form stream (marked "TPF0") into the text form layout. StreamStart finds where
 * the stream begins, and TFormReader walks it from Object: a flag byte, class and name, properties
 * up to a zero byte, child objects up to a zero byte, then "end". Each property value is read by
 * its tag byte in Value and appended to the output text. Reading past the end, an unknown tag or
 * nesting deeper than kMaxNesting throws TCutShort, which FormBinaryToText turns into false.
 * ReadFormFileText then falls back to the bytes as plain text.
 */
#include "publish/engine/form_file_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/vcl/classes.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

// The value kinds of the stream, by their tag byte.
enum : std::uint8_t {
  // The tags get their values by position (vaNull 0, vaList 1, and so on up to vaDouble 21), which
  // must match the bytes in the stream.
  vaNull = 0, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String, vaDouble
};

// Thrown for every malformed stream, not only a truncated one.
struct TCutShort : std::runtime_error {
  TCutShort() : std::runtime_error("form stream cut short") {}
};

// Objects, lists and collections nest; a crafted file must not exhaust the stack.
constexpr int kMaxNesting = 64;

// Reads data_ from pos_ onward and appends text to out_; data_ is held by reference, so the bytes
// must outlive the reader.
class TFormReader {
 public:
  TFormReader(const std::string& bytes, std::size_t start) : data_(bytes), pos_(start) {}

  void Object(int indent, int depth) {
    if (depth > kMaxNesting) throw TCutShort();
    std::uint8_t flags = 0;
    // A byte whose high nibble is all ones carries flags in its low nibble: 1 means inherited, 2
    // means a position follows, 4 means inline. For example 0xF3 writes "inherited" with a
    // position.
    if ((Peek() & 0xF0) == 0xF0) flags = Byte() & 0x0F;
    std::string position;
    // The position is tagged like any integer: Byte() reads its kind, and Integer reads that many
    // bytes.
    if ((flags & 2) != 0) position = " [" + Integer(Byte()) + "]";
    const std::string className = Short();
    const std::string name = Short();
    std::string line(indent, ' ');
    // When both flags are set, inherited wins over inline.
    line += (flags & 1) != 0 ? "inherited " : (flags & 4) != 0 ? "inline " : "object ";
    if (!name.empty()) line += name + ": ";
    Line(line + className + position);
    while (Peek() != 0) Property(indent + 2, depth);
    // Skips the zero byte that ends the properties; the child objects follow it.
    ++pos_;
    while (Peek() != 0) Object(indent + 2, depth + 1);
    ++pos_;
    Line(std::string(indent, ' ') + "end");
  }

  bool AtEnd() const { return pos_ >= data_.size(); }
  // Moves out_ out, so it is called once, after Object.
  std::string Text() { return std::move(out_); }

 private:
  void Property(int indent, int depth) {
    const std::string name = Short();
    out_ += std::string(indent, ' ') + name + " = ";
    Value(indent, depth);
    out_ += "\r\n";
  }

  // Writes the value after " = " (or on its own line inside a list).
  void Value(int indent, int depth) {
    // Lists nest, so the depth is checked here as well as in Object.
    if (depth > kMaxNesting) throw TCutShort();
    const std::uint8_t kind = Byte();
    switch (kind) {
      case vaList: {
        out_ += "(";
        // Each list item goes on its own line, indented two more spaces, until a vaNull tag.
        while (Peek() != vaNull) {
          out_ += "\r\n" + std::string(indent + 2, ' ');
          Value(indent + 2, depth + 1);
        }
        ++pos_;
        out_ += ")";
        break;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      // The tag goes to Integer so that it reads the right width.
      case vaInt64: out_ += Integer(kind); break;
      case vaExtended: out_ += Float(Extended()); break;
      case vaSingle: {
        float f;
        std::memcpy(&f, Take(4), 4);
        out_ += Float(f);
        break;
      }
      case vaDouble:
      // A date is stored as a double and is printed as a plain number.
      case vaDate: {
        double d;
        std::memcpy(&d, Take(8), 8);
        out_ += Float(d);
        break;
      }
      case vaCurrency: {
        std::int64_t c;
        std::memcpy(&c, Take(8), 8);
        // Currency is a 64-bit integer scaled by 10000, so 12345 prints as 1.2345.
        out_ += Float(static_cast<double>(c) / 10000.0);
        break;
      }
      case vaString: out_ += Quoted(Short()); break;
      case vaLString: out_ += Quoted(Long()); break;
      case vaUTF8String: out_ += Quoted(Utf8ToAnsi(Long())); break;
      case vaWString: {
        // The count is in UTF-16 units of two bytes each, low byte first.
        const std::uint32_t count = Count();
        std::u16string wide;
        // The multiplication is done in size_t, so a large count is checked by Take instead of
        // wrapping.
        const char* p = Take(static_cast<std::size_t>(count) * 2);
        for (std::uint32_t i = 0; i < count; ++i)
          wide += static_cast<char16_t>(static_cast<std::uint8_t>(p[2 * i]) |
                                        (static_cast<std::uint8_t>(p[2 * i + 1]) << 8));
        out_ += Quoted(Utf16ToAnsi(wide));
        break;
      }
      case vaIdent: out_ += Short(); break;
      case vaFalse: out_ += "False"; break;
      case vaTrue: out_ += "True"; break;
      case vaNil: out_ += "nil"; break;
      case vaNull: out_ += "Null"; break;
      case vaSet: {
        out_ += "[";
        bool first = true;
        // Set items are short strings up to an empty one, joined with ", "; the loop update sets
        // first to false.
        for (std::string item; !(item = Short()).empty(); first = false) out_ += (first ? "" : ", ") + item;
        out_ += "]";
        break;
      }
      case vaBinary: {
        const std::uint32_t count = Count();
        const char* p = Take(count);
        static const char hex[] = "0123456789ABCDEF";
        out_ += "{";
        for (std::uint32_t i = 0; i < count; ++i) {
          // Prints 32 bytes (64 hex digits) per line, so 40 bytes give one full line and one of 16
          // digits.
          if (i % 32 == 0) out_ += "\r\n" + std::string(indent + 2, ' ');
          out_ += hex[static_cast<std::uint8_t>(p[i]) >> 4];
          out_ += hex[static_cast<std::uint8_t>(p[i]) & 15];
        }
        out_ += "}";
        break;
      }
      case vaCollection: {
        out_ += "<";
        while (Peek() != vaNull) {
          std::string item = "item";
          const std::uint8_t order = Peek();
          // A collection item may start with an integer order, shown as "item [n]".
          if (order == vaInt8 || order == vaInt16 || order == vaInt32) {
            ++pos_;
            item += " [" + Integer(order) + "]";
          }
          out_ += "\r\n" + std::string(indent + 2, ' ') + item + "\r\n";
          while (Peek() != 0) Property(indent + 4, depth + 1);
          ++pos_;
          out_ += std::string(indent + 2, ' ') + "end";
        }
        ++pos_;
        out_ += ">";
        break;
      }
      default: throw TCutShort();  // not a value of a form stream
    }
  }

  std::uint8_t Peek() const {
    if (pos_ >= data_.size()) throw TCutShort();
    return static_cast<std::uint8_t>(data_[pos_]);
  }
  std::uint8_t Byte() {
    const std::uint8_t b = Peek();
    ++pos_;
    return b;
  }
  const char* Take(std::size_t count) {
    // Written as a subtraction so that pos_ + count cannot overflow; pos_ never passes the size
    // because every advance follows a Peek or this check.
    if (count > data_.size() - pos_) throw TCutShort();
    const char* p = data_.data() + pos_;
    pos_ += count;
    return p;
  }
  std::uint32_t Count() {
    std::uint32_t n;
    std::memcpy(&n, Take(4), 4);
    return n;
  }
  // One length byte, so at most 255 characters.
  std::string Short() {
    const std::uint8_t n = Byte();
    return std::string(Take(n), n);
  }
  std::string Long() {
    const std::uint32_t n = Count();
    return std::string(Take(n), n);
  }
  std::string Integer(std::uint8_t kind) {
    switch (kind) {
      // Cast to signed, so the byte 0xFF prints as -1.
      case vaInt8: return std::to_string(static_cast<std::int8_t>(Byte()));
      case vaInt16: {
        std::int16_t v;
        std::memcpy(&v, Take(2), 2);
        return std::to_string(v);
      }
      case vaInt32: {
        std::int32_t v;
        std::memcpy(&v, Take(4), 4);
        return std::to_string(v);
      }
      case vaInt64: {
        std::int64_t v;
        std::memcpy(&v, Take(8), 8);
        return std::to_string(v);
      }
      default: throw TCutShort();
    }
  }
  // The ten-byte extended float: 64-bit mantissa with its integer bit, then
  // a 15-bit exponent biased by 16383 and the sign.
  double Extended() {
    const char* p = Take(10);
    std::uint64_t mantissa;
    std::memcpy(&mantissa, p, 8);
    const unsigned top = static_cast<std::uint8_t>(p[8]) | (static_cast<std::uint8_t>(p[9]) << 8);
    const int exponent = static_cast<int>(top & 0x7FFF);
    // An all-ones exponent (infinity or NaN) and a true zero both give 0.0.
    if (exponent == 0x7FFF || (exponent == 0 && mantissa == 0)) return 0.0;
    // For 1.0 the mantissa is 2^63 and the exponent 16383, so the value is 2^63 × 2^-63 = 1.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (top & 0x8000) != 0 ? -value : value;
  }
  static std::string Float(double value) {
    // A value that does not fit a double prints as "0".
    if (!std::isfinite(value)) return "0";
    char buffer[40];
    // 3 prints as "3", which becomes "3.0" below; 1e20 prints as "1e+20" and is kept as it is.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // Always a decimal point, so that the value reads back as a float.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  // Printable runs between single quotes (a quote doubled), other
  // characters as "#" and their code.
  static std::string Quoted(const std::string& text) {
    // For example a'b followed by a line feed becomes 'a''b'#10; bytes of 128 and above count as
    // printable.
    if (text.empty()) return "''";
    std::string out;
    bool open = false;
    for (char ch : text) {
      const auto c = static_cast<std::uint8_t>(ch);
      if (c >= 32) {
        if (!open) out += '\'';
        open = true;
        out += ch;
        if (ch == '\'') out += '\'';
      } else {
        if (open) out += '\'';
        open = false;
        out += "#" + std::to_string(c);
      }
    }
    if (open) out += '\'';
    return out;
  }
  void Line(const std::string& text) { out_ += text + "\r\n"; }

  const std::string& data_;
  std::size_t pos_;
  std::string out_;
};

// Where the stream starts: right away, or after the resource header a
// compiled form is stored with (type 10 as a number, the form's name, flags
// and size).
std::size_t StreamStart(const std::string& bytes) {
  if (bytes.compare(0, 4, "TPF0") == 0) return 4;
  // The header starts with 0xFF and then type 10 as a 16-bit number.
  if (bytes.size() < 3 || static_cast<std::uint8_t>(bytes[0]) != 0xFF || bytes[1] != 0x0A || bytes[2] != 0)
    return std::string::npos;
  const std::size_t nameEnd = bytes.find('\0', 3);
  if (nameEnd == std::string::npos) return std::string::npos;
  // For the name "MAIN" the NUL is at 7, the signature at 14, and the stream starts at 18.
  const std::size_t stream = nameEnd + 1 + 2 + 4;  // flags, size
  if (bytes.compare(stream, 4, "TPF0") != 0) return std::string::npos;
  return stream + 4;
}

}  // namespace

bool FormBinaryToText(const std::string& bytes, std::string& text) {
  // Cleared first, so a false result leaves it empty.
  text.clear();
  const std::size_t start = StreamStart(bytes);
  if (start == std::string::npos) return false;
  try {
    TFormReader reader(bytes, start);
    // Only the root object is read, and bytes after its last "end" are not looked at.
    reader.Object(0, 0);
    text = reader.Text();
    return true;
  } catch (const TCutShort&) {
    return false;
  }
}

std::string ReadFormFileText(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  std::string text;
  if (FormBinaryToText(bytes, text)) return text;
  TStringList lines;
  // A file that is not a binary form goes through a string list, so its text comes back as that
  // list's lines.
  lines.SetText(bytes);
  return lines.Text();
}
