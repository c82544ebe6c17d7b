/*
 * Keeps a table of named fields and rows of text values, with a cursor on one row, reads it from
 * three file layouts and writes it as escaped separated text. Public field and row numbers start
 * at 1, while current_ holds a 0-based index, or -1 when no row is current. Each reader loads the
 * bytes whole, then replaces the fields and rows. The CSV writer and reader share one escape
 * scheme, so a saved table reads back with the same values. Failures show as a false return plus
 * an error code and message, kept until ClearError.
 */
#include "script/data/mlb2.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"

namespace {

// One separator serves the encoder, the CSV reader and the quoted-text reader, so the three stay
// in step.
constexpr char kSep = TMlb2ParseCSV::kSeparator;
constexpr char kQuote = '"';

// Hash of a row for duplicate removal; rows are compared whole afterwards.
struct RowPtrHash {
  // Folds each value's hash into a running seed. Equal rows always hash equally, and RowPtrEqual
  // settles collisions by comparing whole rows.
  std::size_t operator()(const TMlb2::Row* row) const {
    std::size_t h = 1469598103934665603ull;
    for (const std::string& v : *row) {
      h ^= std::hash<std::string_view>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
  }
};
struct RowPtrEqual {
  bool operator()(const TMlb2::Row* a, const TMlb2::Row* b) const { return *a == *b; }
};

}  // namespace

std::string TrimSpaces(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

// ---------------------------------------------------------------- encoder

void TMlb2ParseCSV::AppendEncoded(std::string& out, std::string_view value) {
  // A CR LF pair becomes backslash n, a lone CR backslash r, a lone LF backslash l, a backslash
  // two backslashes, and the separator backslash plus separator. A value thus never splits a line
  // or a row, and ReadCsvBytes undoes each escape.
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\r':
        if (i + 1 < value.size() && value[i + 1] == '\n') {
          out += "\\n";
          ++i;
        } else {
          out += "\\r";
        }
        break;
      case '\n':
        out += "\\l";
        break;
      case '\\':
        out += "\\\\";
        break;
      case kSep:
        out += "\\;";
        break;
      default:
        out += c;
    }
  }
}

std::string TMlb2ParseCSV::EncodeValue(std::string_view value) const {
  std::string out;
  out.reserve(value.size() + 8);
  AppendEncoded(out, value);
  return out;
}

// ---------------------------------------------------------------- table basics

TMlb2::TMlb2() = default;
TMlb2::~TMlb2() = default;

void TMlb2::ClearError() {
  errorCode_ = kNoError;
  errorMessage_.clear();
}

void TMlb2::SetError(int code, std::string message) {
  errorCode_ = code;
  errorMessage_ = std::move(message);
}

// name_ and positioned_ are left as they were.
void TMlb2::Clear() {
  fieldNames_.clear();
  fieldTypes_.clear();
  rows_.clear();
  current_ = -1;
  distinct_ = false;
  ClearError();
}

void TMlb2::ClearRows() {
  rows_.clear();
  current_ = -1;
  ClearError();
}

void TMlb2::Assign(const TMlb2& source) {
  // Without this guard Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  fieldNames_ = source.fieldNames_;
  fieldTypes_ = source.fieldTypes_;
  rows_ = source.rows_;
  // The name is not copied; the cursor lands on the last copied row.
  current_ = rows_.empty() ? -1 : RowCount() - 1;
}

void TMlb2::SetNameFromFile(std::string_view path) {
  std::string file = ExtractFileName(path);
  // Only the last extension goes: "data.v2.csv" gives "data.v2".
  std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.erase(dot);
  name_ = file;
}

// Names compare without regard to case. The result is a 0-based index, unlike the 1-based numbers
// of the other accessors.
int TMlb2::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fieldNames_.size(); ++i)
    if (AnsiSameText(fieldNames_[i], name)) return static_cast<int>(i);
  return -1;
}

bool TMlb2::AddField(std::string_view name) {
  std::size_t b = 0;
  while (b < name.size() && name[b] == ' ') ++b;
  if (b == name.size()) return false;
  if (FieldIndex(name) >= 0) return false;
  fieldNames_.emplace_back(name);
  fieldTypes_.emplace_back("STRING");
  for (Row& row : rows_) row.emplace_back();
  return true;
}

std::string TMlb2::GetFieldName(int field) const {
  if (field < 1 || field > FieldCount()) return std::string();
  return fieldNames_[static_cast<std::size_t>(field - 1)];
}

std::string TMlb2::GetFieldType(int field) const {
  if (field < 1 || field > FieldCount()) return std::string();
  return fieldTypes_[static_cast<std::size_t>(field - 1)];
}

void TMlb2::SetFieldType(int field, std::string_view type) {
  if (field < 1 || field > FieldCount()) return;
  fieldTypes_[static_cast<std::size_t>(field - 1)] = std::string(type);
}

// ---------------------------------------------------------------- rows and navigation

void TMlb2::AppendRow() {
  rows_.emplace_back(fieldNames_.size());
  Last();
}

void TMlb2::AppendValues(Row values) {
  // With three fields, {"a"} becomes {"a", "", ""}, and extra values are cut.
  values.resize(fieldNames_.size());
  rows_.push_back(std::move(values));
  current_ = RowCount() - 1;
}

bool TMlb2::DeleteRow(int row) {
  if (row < 1 || row > RowCount()) return false;
  // The cursor index is not moved, so it may now name the following row or lie past the end.
  rows_.erase(rows_.begin() + (row - 1));
  return true;
}

bool TMlb2::DeleteCurrentRow() {
  // current_ + 1 turns the cursor into a 1-based row number. When the last row went, Last moves
  // the cursor to the new last row, or to -1.
  bool deleted = DeleteRow(current_ + 1);
  if (!HasCurrentRow()) Last();
  return deleted;
}

bool TMlb2::First() {
  if (rows_.empty()) {
    current_ = -1;
    return false;
  }
  current_ = 0;
  return true;
}

bool TMlb2::Last() {
  if (rows_.empty()) {
    current_ = -1;
    return false;
  }
  current_ = RowCount() - 1;
  return true;
}

bool TMlb2::Next() {
  // At the last row the cursor stays and false is returned, so First followed by Next visits each
  // row once.
  if (rows_.empty() || current_ >= RowCount() - 1) return false;
  ++current_;
  return true;
}

bool TMlb2::GoToRow(int row) {
  if (row < 1 || row > RowCount()) return false;
  current_ = row - 1;
  return true;
}

std::string TMlb2::GetValue(std::string_view field) const {
  // A missing cursor and an unknown field both give an empty string, like an empty cell.
  if (!HasCurrentRow()) return std::string();
  int f = FieldIndex(field);
  if (f < 0) return std::string();
  return rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(f)];
}

bool TMlb2::SetValue(std::string_view field, std::string_view value) {
  if (!HasCurrentRow()) return false;
  int f = FieldIndex(field);
  if (f < 0) return false;
  rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(f)] = std::string(value);
  return true;
}

bool TMlb2::SetValueAt(int field, std::string_view value) {
  if (field < 1 || field > FieldCount() || !HasCurrentRow()) return false;
  rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(field - 1)] = std::string(value);
  return true;
}

// Stored with a comma as decimal separator, which TextToNumber reads back.
bool TMlb2::SetFloatValue(std::string_view field, double value) { return SetValue(field, NumberToText(value)); }

std::string TMlb2::GetCell(int field, int row) const {
  if (field < 1 || field > FieldCount() || row < 1 || row > RowCount()) return std::string();
  return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(field - 1)];
}

bool TMlb2::RowsEqual(int rowA, int rowB) const {
  if (rowA < 1 || rowA > RowCount() || rowB < 1 || rowB > RowCount()) return false;
  return rows_[static_cast<std::size_t>(rowA - 1)] == rows_[static_cast<std::size_t>(rowB - 1)];
}

void TMlb2::RemoveDuplicates() {
  ClearError();
  // Keeping the first of equal rows in order is the same as comparing each
  // row with every later one, without the quadratic cost.
  std::unordered_set<const Row*, RowPtrHash, RowPtrEqual> seen;
  seen.reserve(rows_.size());
  std::vector<bool> keep(rows_.size());
  bool any = false;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Hashing pointers into rows_ works here because rows_ does not change during this pass.
    keep[i] = seen.insert(&rows_[i]).second;
    any = any || !keep[i];
  }
  if (!any) return;
  // The set is emptied before rows move, since moving changes the values its pointers are compared
  // by.
  seen.clear();
  std::size_t out = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!keep[i]) continue;
    if (out != i) rows_[out] = std::move(rows_[i]);
    ++out;
  }
  rows_.resize(out);
}

bool TMlb2::SortBy(std::string_view field, bool ascending, bool numeric) {
  // With fewer than two rows nothing is checked, not even the field, and no error is set.
  if (RowCount() < 2) return false;
  int f = FieldIndex(field);
  if (f < 0) {
    SetError(kInvalidContent, kSortFieldError + std::string(field));
    return false;
  }
  const std::size_t col = static_cast<std::size_t>(f);
  std::vector<std::size_t> order(rows_.size());
  // Sorting an index vector and then moving each row once avoids swapping whole rows during the
  // sort.
  std::iota(order.begin(), order.end(), 0);
  if (numeric) {
    std::vector<double> keys(rows_.size());
    // Each key is parsed once; text that is not a number sorts as 0.
    for (std::size_t i = 0; i < rows_.size(); ++i) keys[i] = TextToNumber(rows_[i][col]);
    if (ascending)
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    else
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
  } else {
    // Byte-wise comparison: case matters, and "10" sorts before "9".
    auto less = [&](std::size_t a, std::size_t b) { return rows_[a][col] < rows_[b][col]; };
    if (ascending)
      std::stable_sort(order.begin(), order.end(), less);
    else
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(b, a); });
  }
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_.swap(sorted);
  return true;
}

bool TMlb2::SortByText(std::string_view field, bool ascending) {
  // SortBy sets an error only on failure, so any earlier one is cleared first.
  ClearError();
  return SortBy(field, ascending, false);
}

bool TMlb2::SortByNumber(std::string_view field, bool ascending) {
  ClearError();
  return SortBy(field, ascending, true);
}

bool TMlb2::SetPositioned(bool flag) {
  positioned_ = flag;
  // The return tells whether any row exists to be positioned on.
  return !rows_.empty();
}

// ---------------------------------------------------------------- numbers

double TMlb2::TextToNumber(std::string_view text) {
  // Keep the characters of a number, with '.' standing for either separator,
  // in a small buffer; a longer text is still read whole.
  std::string kept;
  kept.reserve(text.size());
  // Either separator is written as '.', and anything but digits, signs and E or e is dropped: "12
  // 345,5 kg" becomes "12345.5".
  for (char c : text) {
    if (c == ',' || c == '.')
      kept += '.';
    else if (c == '+' || c == '-' || (c >= '0' && c <= '9') || c == 'E' || c == 'e')
      kept += c;
  }
  if (kept.empty()) return 0;
  // sign or digit, digits, [separator digits], [E [sign] digits]
  std::size_t i = 0, n = kept.size();
  bool negative = false;
  // Only a sign or a digit may lead: "e5" or ".5" gives 0.
  if (kept[0] == '+' || kept[0] == '-') {
    negative = kept[0] == '-';
    ++i;
  } else if (!(kept[0] >= '0' && kept[0] <= '9')) {
    return 0;
  }
  std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < n && kept[i] >= '0' && kept[i] <= '9') ++i, ++digits;
  if (i < n && kept[i] == '.') {
    ++i;
    while (i < n && kept[i] >= '0' && kept[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;  // a lone sign or separator
  if (i < n && (kept[i] == 'E' || kept[i] == 'e')) {
    ++i;
    if (i < n && (kept[i] == '+' || kept[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && kept[i] >= '0' && kept[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return 0;  // an exponent without digits
  }
  // Leftovers give 0: "1,000.5" filters to "1.000.5", whose second '.' ends the scan early.
  if (i != n) return 0;
  // from_chars does not take a '+' in the exponent's place of a leading sign,
  // nor a leading '+': the sign was taken above.
  double value = 0;
  const char* first = kept.data() + mantissaStart;
  const char* last = kept.data() + n;
  auto res = std::from_chars(first, last, value, std::chars_format::general);
  // Out of the range of a double, like any other text that does not convert, gives 0.
  if (res.ec != std::errc() || res.ptr != last) return 0;
  // The sign was skipped before from_chars, so it is applied here: "-3e2" gives -300.
  return negative ? -value : value;
}

std::string TMlb2::NumberToText(double value) { return FloatToStr(value, ','); }

std::string TMlb2::ExtensionOf(std::string_view path) {
  // No dot is checked: "file.mlb" gives "MLB", and a path under three characters gives an empty
  // string.
  if (path.size() < 3) return std::string();
  return UpperCase(path.substr(path.size() - 3));
}

// ---------------------------------------------------------------- readers

bool TMlb2::LoadFromFile(std::string_view path) {
  ClearError();
  std::string ext = ExtensionOf(path);
  if (ext == "TXT") return LoadFromTxt(path);
  if (ext == "MLB") return LoadFromMlb(path);
  // Any other ending, including none, is read as separated text.
  return LoadFromCsv(path);
}

namespace {
// The whole file, or false when it cannot be read as a file.
bool ReadWholeFile(std::string_view path, std::string& bytes) {
  // A blank path or a missing file is refused before reading, and a read that throws is reported
  // as false.
  if (Trim(path).empty() || !FileExists(path)) return false;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Exception&) {
    return false;
  }
  return true;
}
}  // namespace

bool TMlb2::LoadFromCsv(std::string_view path) {
  ClearError();
  std::string bytes;
  if (TrimSpaces(path).empty() || !ReadWholeFile(path, bytes)) {
    SetError(kCannotOpen, kCsvOpenReadError);
    return false;
  }
  SetNameFromFile(path);
  return ReadCsvBytes(bytes);
}

// The first line names the fields through AddField, so blank or repeated names add no field. Each
// later non-blank line becomes a row sized to the fields and filled left to right; a line with
// fewer values leaves the rest empty.
bool TMlb2::ReadCsvBytes(std::string_view bytes) {
  Clear();
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  std::string buffer;
  int lineNumber = 0;
  while (p < end) {
    // One line: up to CR LF, LF or a lone CR.
    const char* lineStart = p;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    std::string_view line(lineStart, static_cast<std::size_t>(p - lineStart));
    // CR LF counts as one break, as does a lone CR or LF, so error line numbers follow the file's
    // lines, blank ones included.
    if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    const bool isHeader = ++lineNumber == 1;
    Row* row = nullptr;
    if (!isHeader) {
      // Blank means empty or spaces only; it is skipped before any row is made.
      if (line.find_first_not_of(' ') == std::string_view::npos) continue;
      rows_.emplace_back(fieldNames_.size());
      current_ = RowCount() - 1;
      row = &rows_.back();
    }
    std::size_t position = 0;
    buffer.clear();
    auto store = [&]() -> bool {
      if (isHeader) {
        AddField(buffer);
      } else {
        // Three values for two fields fail at the third.
        if (position >= row->size()) return false;
        (*row)[position].assign(buffer);
      }
      ++position;
      buffer.clear();
      return true;
    };
    bool ok = true;
    for (std::size_t i = 0; i < line.size() && ok; ++i) {
      char c = line[i];
      // n or N gives CR LF, r a CR, l an LF, and any other character stands for itself, so an
      // escaped backslash or separator becomes plain text. A backslash that ends the line is kept
      // as it is.
      if (c == '\\' && i + 1 < line.size()) {
        char next = line[++i];
        if (next == 'n' || next == 'N')
          buffer += "\r\n";
        else if (next == 'r')
          buffer += '\r';
        else if (next == 'l')
          buffer += '\n';
        else
          buffer += next;
      } else if (c == kSep) {
        ok = store();
      } else {
        buffer += c;
      }
    }
    // The value after the last separator is stored here, so k separators give k + 1 values.
    if (ok) ok = store();
    if (!ok) {
      // A row with more values than fields: the rows before it stay.
      rows_.pop_back();
      current_ = RowCount() - 1;
      SetError(kInvalidContent, kCsvTooManyValuesError + IntToStr(lineNumber));
      return false;
    }
  }
  return true;
}

bool TMlb2::LoadFromTxt(std::string_view path) {
  std::string bytes;
  // When the file cannot be read, the table and its error are left as they were.
  if (!ReadWholeFile(path, bytes)) return false;
  SetNameFromFile(path);
  return ReadTxtBytes(bytes);
}

namespace {
// The field reader of the quoted text format.
struct TxtReader {
  std::string_view bytes;
  std::size_t pos = 0;
  std::string field;
  char terminator = 0;  // ';', '\r', or 0 at the end of the file
  bool quoted = false;

  bool AtEnd() const { return pos >= bytes.size(); }

  // Quoted stretches are taken literally, with a doubled quote giving one quote. Outside quotes,
  // spaces and LF are dropped, so a bare "a b" reads "ab", and the LF after a CR vanishes as the
  // next field's leading whitespace. The field ends at the separator, at a CR, or at the end of
  // the bytes.
  void ReadField() {
    field.clear();
    quoted = false;
    terminator = 0;
    bool inQuotes = false;
    while (pos < bytes.size()) {
      char c = bytes[pos++];
      if (inQuotes) {
        if (c == kQuote) {
          if (pos < bytes.size() && bytes[pos] == kQuote) {
            field += kQuote;
            ++pos;
          } else {
            inQuotes = false;
          }
        } else {
          field += c;
        }
      } else if (c == kQuote) {
        quoted = true;
        inQuotes = true;
      } else if (c == ' ' || c == '\n') {
        // dropped
      } else if (c == kSep || c == '\r') {
        terminator = c;
        return;
      } else {
        field += c;
      }
    }
  }
};
}  // namespace

// The header runs to the first CR or the end, adding each non-empty name. Each later record
// appends one row filled by position, and SetValueAt ignores values beyond the field count.
bool TMlb2::ReadTxtBytes(std::string_view bytes) {
  Clear();
  TxtReader r{bytes};
  // Header record.
  while (true) {
    r.ReadField();
    if (!r.field.empty()) AddField(r.field);
    if (r.terminator != kSep) break;
  }
  while (!r.AtEnd()) {
    int position = 0;
    bool rowMade = false;
    while (true) {
      r.ReadField();
      if (r.terminator == 0 && r.field.empty()) break;  // nothing after the last line break
      ++position;
      // A non-empty quoted value makes field 1 STRING, a non-empty bare one FLOAT and an empty
      // bare one STRING; an empty quoted one leaves it. The last record decides.
      if (!rowMade) {
        Last();
        AppendRow();
        rowMade = true;
        // The first field of each record types the table's first field.
        if (!r.field.empty())
          SetFieldType(1, r.quoted ? "STRING" : "FLOAT");
        else if (!r.quoted)
          SetFieldType(1, "STRING");
      }
      // Empty values are not written and stay as the empty strings AppendRow gave.
      if (!r.field.empty()) SetValueAt(position, r.field);
      if (r.terminator != kSep) break;
    }
  }
  return true;
}

namespace {
// Bounded reader of the binary table format; every read checks the bytes left.
struct MlbReader {
  std::string_view bytes;
  std::size_t pos = 0;
  bool littleEndian = true;
  // ok is sticky: after the first short read, every later read returns 0 or empty, so callers can
  // check ok once after a group of reads.
  bool ok = true;

  std::size_t Left() const { return bytes.size() - pos; }
  bool Need(std::size_t n) {
    if (!ok || Left() < n) ok = false;
    return ok;
  }
  void Skip(std::size_t n) {
    if (Need(n)) pos += n;
  }
  // Endianness is a parameter because String reads its lengths little-endian whatever the file's
  // flag says.
  std::uint32_t U32(bool little) {
    if (!Need(4)) return 0;
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])); };
    std::uint32_t v = little ? (b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24) : (b(3) | b(2) << 8 | b(1) << 16 | b(0) << 24);
    pos += 4;
    return v;
  }
  std::uint16_t U16() {
    if (!Need(2)) return 0;
    auto b = [&](int i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[pos + i])); };
    std::uint16_t v = littleEndian ? static_cast<std::uint16_t>(b(0) | b(1) << 8) : static_cast<std::uint16_t>(b(1) | b(0) << 8);
    pos += 2;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32(littleEndian)); }
  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(bytes[pos++]);
  }
  // A length (always little-endian) and that many bytes; the text ends at the
  // first zero byte among them.
  std::string String() {
    std::uint32_t n = U32(true);
    if (!Need(n)) return std::string();
    std::string_view s = bytes.substr(pos, n);
    pos += n;
    std::size_t zero = s.find('\0');
    if (zero != std::string_view::npos) s = s.substr(0, zero);
    return std::string(s);
  }
};
}  // namespace

bool TMlb2::LoadFromMlb(std::string_view path) {
  ClearError();
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    SetError(kCannotOpen, kMlbOpenError);
    return false;
  }
  return ReadMlbBytes(bytes);
}

// Bytes 0 to 4 are skipped, and byte 5 is 1 for little-endian. Then come a table count, 2 skipped
// bytes, a block kind that must be 0, 6 skipped bytes, the table name, and the field and row
// counts. Each field gives a type byte and a name; each row gives 4 skipped bytes and one string
// per field. Only the first table is read.
bool TMlb2::ReadMlbBytes(std::string_view bytes) {
  ClearError();
  if (bytes.substr(0, 3) != "MLB") {
    SetError(kInvalidContent, kMlbSignatureError);
    return false;
  }
  MlbReader r{bytes};
  r.Skip(5);
  r.littleEndian = r.U8() == 1;
  std::uint16_t tables = r.U16();
  // After a short read ok is false, and this case reaches the truncation error below instead.
  if (r.ok && tables < 1) {
    SetError(kInvalidContent, kMlbTableCountError);
    return false;
  }
  r.Skip(2);
  std::uint16_t kind = r.U16();
  if (r.ok && kind != 0) {
    SetError(kInvalidContent, kMlbFirstBlockError);
    return false;
  }
  r.Skip(6);
  std::string tableName = r.String();
  std::int32_t fieldCount = r.I32();
  std::int32_t rowCount = r.I32();
  if (fieldCount < 0) fieldCount = 0;
  if (rowCount < 0) rowCount = 0;
  // Each field takes at least 5 bytes and each row at least 4 + 4 per field:
  // counts that the file cannot hold are refused before anything is reserved.
  const std::uint64_t F = static_cast<std::uint64_t>(fieldCount), R = static_cast<std::uint64_t>(rowCount);
  // F * 5 is tested first so the subtraction cannot wrap, and the row bound divides by R so it
  // cannot overflow. With 2 fields, 1000 rows and 50 bytes left, 12 > (50 - 10) / 1000 = 0 refuses
  // the file.
  if (!r.ok || F * 5 > r.Left() || (R > 0 && (4 + 4 * F) > (r.Left() - F * 5) / R)) {
    SetError(kInvalidContent, kMlbTruncatedError);
    return false;
  }
  std::vector<std::uint8_t> types(F);
  std::vector<std::string> names(F);
  for (std::uint64_t f = 0; f < F && r.ok; ++f) {
    types[f] = r.U8();
    names[f] = r.String();
  }
  // A field refused by the table (empty or repeated name) drops its values,
  // so the other fields keep theirs.
  TMlb2 loaded;
  // Loading into a separate table means every failure returns with this table's fields and rows
  // unchanged.
  std::vector<bool> accepted(F);
  for (std::uint64_t f = 0; f < F; ++f) {
    accepted[f] = loaded.AddField(names[f]);
    // Type byte 1 gives FLOAT and any other value STRING; FieldCount() is the field just added.
    if (accepted[f]) loaded.SetFieldType(loaded.FieldCount(), types[f] == 1 ? "FLOAT" : "STRING");
  }
  loaded.rows_.reserve(R);
  for (std::uint64_t row = 0; row < R && r.ok; ++row) {
    r.Skip(4);
    Row values;
    values.reserve(static_cast<std::size_t>(loaded.FieldCount()));
    for (std::uint64_t f = 0; f < F && r.ok; ++f) {
      std::string v = r.String();
      if (accepted[f]) values.push_back(std::move(v));
    }
    if (r.ok) loaded.rows_.push_back(std::move(values));
  }
  if (!r.ok) {
    SetError(kInvalidContent, kMlbTruncatedError);
    return false;
  }
  // Only now is this table replaced, and name_ comes from the file's contents, not its path.
  Clear();
  name_ = tableName;
  fieldNames_ = std::move(loaded.fieldNames_);
  fieldTypes_ = std::move(loaded.fieldTypes_);
  rows_ = std::move(loaded.rows_);
  Last();
  return true;
}

// ---------------------------------------------------------------- writer

std::string TMlb2::CsvText() const {
  std::string out;
  std::size_t estimate = 0;
  for (const Row& row : rows_)
    for (const std::string& v : row) estimate += v.size() + 1;
  out.reserve(estimate + rows_.size() * 2 + 64);
  if (!fieldNames_.empty()) {
    for (std::size_t i = 0; i < fieldNames_.size(); ++i) {
      if (i) out += kSep;
      TMlb2ParseCSV::AppendEncoded(out, fieldNames_[i]);
    }
    out += "\r\n";
  }
  const bool single = fieldNames_.size() == 1;
  for (const Row& row : rows_) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) out += kSep;
      const std::string& v = row[i];
      if (single && !v.empty() && v.find_first_not_of(' ') == std::string::npos) {
        // A line of spaces alone would be skipped as blank when read back:
        // the escaped first space keeps the row.
        out += '\\';
      }
      TMlb2ParseCSV::AppendEncoded(out, v);
    }
    out += "\r\n";
  }
  return out;
}

bool TMlb2::SaveToCsv(std::string_view path) {
  // A path with no folder part is refused, with no error set.
  if (Trim(ExtractFilePath(path)).empty()) return false;
  ClearError();
  try {
    // Any exception from the write becomes kCannotOpen.
    WriteFileAtomic(path, CsvText());
  } catch (const Exception&) {
    SetError(kCannotOpen, kCsvOpenWriteError);
    return false;
  }
  return true;
}
