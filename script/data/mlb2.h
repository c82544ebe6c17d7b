#pragma once
// The system's in-memory table: named fields, rows of texts and one current
// row. Tables are read from CSV, TXT and MLB files and always written back as
// CSV with ";" as separator, no quoting and backslash escapes.
//
// Field and row numbers are 1-based unless a routine says otherwise. Every
// text is 8-bit Windows-1252.
#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing space characters (code 32 only).
std::string TrimSpaces(std::string_view text);

// Escapes one value for a CSV line: CR is written "\n", LF alone "\l", a CR
// not followed by LF "\r", "\" and ";" get a backslash in front. A CR LF pair
// thus reads back as CR LF, and lone CR and LF characters survive too.
class TMlb2ParseCSV {
 public:
  static constexpr char kSeparator = ';';
  std::string EncodeValue(std::string_view value) const;
  // Appends the encoded value to `out` (the writer's fast path).
  static void AppendEncoded(std::string& out, std::string_view value);
};

class TMlb2 {
 public:
  using Row = std::vector<std::string>;

  // Last-error codes.
  static constexpr int kNoError = 0;
  static constexpr int kInvalidContent = 2;
  static constexpr int kCannotOpen = 3;

  TMlb2();
  ~TMlb2();
  TMlb2(const TMlb2&) = delete;
  TMlb2& operator=(const TMlb2&) = delete;

  // Removes every field and row; no current row; distinct flag off; error reset.
  void Clear();
  // Removes every row and keeps the fields; no current row; error reset.
  void ClearRows();
  // Becomes a copy of `source` (fields with their types, rows); the last
  // copied row is current.
  void Assign(const TMlb2& source);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = std::string(name); }
  // The file name without folder and without the text from its last ".".
  void SetNameFromFile(std::string_view path);

  // Refused (False) for a name that is empty after removing leading spaces,
  // or that an existing field already has (case ignored, locale folding).
  // Otherwise appends the field, typed "STRING", with an empty value in every row.
  bool AddField(std::string_view name);
  int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  std::string GetFieldName(int field) const;  // empty when out of range
  std::string GetFieldType(int field) const;  // empty when out of range
  void SetFieldType(int field, std::string_view type);
  // 0-based index of the field of that name (case ignored), -1 when none.
  int FieldIndex(std::string_view name) const;
  bool IsEmpty() const { return rows_.empty(); }

  // Appends a row of empty values and makes it current.
  void AppendRow();
  // Appends a row holding these values (one per field) and makes it current.
  void AppendValues(Row values);
  // False when out of range; the current row index is not changed.
  bool DeleteRow(int row);
  // Deletes the row at the current index; when the index then names no row,
  // moves to the last row.
  bool DeleteCurrentRow();

  bool First();
  bool Last();
  bool Next();
  bool GoToRow(int row);
  int CurrentRowNumber() const { return HasCurrentRow() ? current_ + 1 : 0; }

  // Values of the current row; an absent field or current row gives an
  // empty text, and makes a write return False.
  std::string GetValue(std::string_view field) const;
  bool SetValue(std::string_view field, std::string_view value);
  bool SetValueAt(int field, std::string_view value);
  bool SetFloatValue(std::string_view field, double value);
  // The value at that place; empty when either number is out of range.
  std::string GetCell(int field, int row) const;
  // Every value equal, case-sensitively; False when a number is out of range.
  bool RowsEqual(int rowA, int rowB) const;

  // Removes every row equal to an earlier one; the first of equal rows stays,
  // survivors keep their order. Linear in the number of rows.
  void RemoveDuplicates();
  // Sort the rows by one field, texts by character code or values by
  // TextToNumber; False for fewer than two rows, and False with a recorded
  // error for a name that is not a field (no row moves). Equal values keep
  // their order. The current row index is not changed.
  bool SortByText(std::string_view field, bool ascending);
  bool SortByNumber(std::string_view field, bool ascending);

  // Records the flag; True when the table has a row.
  bool SetPositioned(bool flag);
  bool Positioned() const { return positioned_; }
  bool Distinct() const { return distinct_; }
  void SetDistinct(bool flag) { distinct_ = flag; }

  // Lenient number reading: "," and "." are both the decimal separator,
  // characters other than signs, digits, separators and exponent letters are
  // dropped, and a text that still is no number gives 0.
  static double TextToNumber(std::string_view text);
  // General format, up to 15 significant digits, decimal comma.
  static std::string NumberToText(double value);
  // The last three characters upper-cased; empty for a shorter path.
  static std::string ExtensionOf(std::string_view path);

  // The reader is chosen by the last three letters: TXT, CSV, MLB, and CSV for
  // anything else.
  bool LoadFromFile(std::string_view path);
  bool LoadFromCsv(std::string_view path);
  bool LoadFromTxt(std::string_view path);
  bool LoadFromMlb(std::string_view path);
  // Writes the table as CSV (header line of field names, one line per row,
  // CR LF line ends); False without writing when the path has no folder part.
  bool SaveToCsv(std::string_view path);

  // The readers over bytes already in memory (the file readers call them).
  bool ReadCsvBytes(std::string_view bytes);
  bool ReadTxtBytes(std::string_view bytes);
  bool ReadMlbBytes(std::string_view bytes);
  // The CSV text that SaveToCsv writes.
  std::string CsvText() const;

  void ClearError();
  int LastErrorCode() const { return errorCode_; }
  const std::string& LastErrorMessage() const { return errorMessage_; }

  // Direct read access for the query and the renderers (0-based indexes).
  const Row& RowAt(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  const std::vector<std::string>& FieldNames() const { return fieldNames_; }

 private:
  bool HasCurrentRow() const { return current_ >= 0 && current_ < RowCount(); }
  void SetError(int code, std::string message);
  bool SortBy(std::string_view field, bool ascending, bool numeric);

  std::string name_;
  std::vector<std::string> fieldNames_;
  std::vector<std::string> fieldTypes_;
  std::vector<Row> rows_;
  int current_ = -1;
  bool distinct_ = false;
  bool positioned_ = false;
  int errorCode_ = kNoError;
  std::string errorMessage_;
  TMlb2ParseCSV encoder_;
};

// The recorded error texts.
inline constexpr const char* kCsvOpenReadError = "1-Unable to open the file for reading";
inline constexpr const char* kCsvOpenWriteError = "1-Unable to open the file for writing";
inline constexpr const char* kMlbOpenError = "4-Unable to open file for reading";
inline constexpr const char* kMlbSignatureError = "1-File's Signature must be MLB";
inline constexpr const char* kMlbTableCountError = "2-number of tables must be at least 1";
inline constexpr const char* kMlbFirstBlockError = "3-First Block must be a TABLE";
// Damaged content that would otherwise overrun the file or the row.
inline constexpr const char* kMlbTruncatedError = "5-File is truncated or holds impossible lengths";
inline constexpr const char* kCsvTooManyValuesError = "2-More values than fields on line ";  // + line number
inline constexpr const char* kSortFieldError = "1-Unknown sort field: ";                    // + field name
