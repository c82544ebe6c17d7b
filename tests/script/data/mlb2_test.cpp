/*
 * Exercises TMlb2, an in-memory table of named text fields and rows with a current-row cursor. The
 * tests cover its readers and writers for semicolon CSV, quoted TXT and a binary MLB layout, plus
 * lenient number conversion, sorting, duplicate removal, field and row editing and navigation.
 * Binary inputs are built byte by byte with MlbWriter, and SampleMlb gives one valid two-row file
 * in either byte order that other tests cut or splice. Most tests check FieldNames, every row, the
 * cursor and the recorded error after each call. Error code 2 goes with bad content or an unknown
 * sort field, and code 3 goes with a file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "script/data/table_test_support.h"
#include "script/data/mlb2.h"

namespace {

using Rows = TableRows;

std::vector<std::string> Fields(const TMlb2& t) { return t.FieldNames(); }

// RowAt takes a 0-based row index, unlike GetCell, whose row numbers start at 1.
Rows AllRows(const TMlb2& t) {
  Rows rows;
  for (int r = 0; r < t.RowCount(); ++r) rows.push_back(t.RowAt(r));
  return rows;
}


// Bytes of a binary table file.
class MlbWriter {
 public:
  // little chooses the byte order of U16 and I32 values and of the flag byte in Header; string
  // lengths ignore it.
  explicit MlbWriter(bool little = true) : little_(little) {}
  std::string bytes;
  MlbWriter& Raw(std::string s) {
    bytes += s;
    return *this;
  }
  MlbWriter& U8(int v) {
    bytes += static_cast<char>(v);
    return *this;
  }
  MlbWriter& U16(unsigned v) {
    if (little_) {
      // Little-endian puts the low byte first, so 0x0102 is written as 02 01; big-endian writes 01
      // 02.
      U8(v & 0xFF).U8(v >> 8 & 0xFF);
    } else {
      U8(v >> 8 & 0xFF).U8(v & 0xFF);
    }
    return *this;
  }
  MlbWriter& U32(std::uint32_t v, bool little) {
    // U32 takes its own order flag so Str can force little-endian lengths whatever little_ says.
    // With little set, i = 0 writes the least significant byte first.
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(v >> (little ? 8 * i : 8 * (3 - i)) & 0xFF));
    return *this;
  }
  MlbWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v), little_); }
  // String lengths are always little-endian.
  MlbWriter& Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()), true);
    bytes += s;
    return *this;
  }
  MlbWriter& Header(unsigned tables = 1, unsigned kind = 0) {
    // The header is 18 bytes: 3 signature bytes, a zero U16, one byte that is 1 for little-endian,
    // the table count, a zero U16, the block kind, a zero I32 and a zero U16. Tests therefore
    // splice substr(18) of a sample file after a different header.
    Raw("MLB").U16(0).U8(little_ ? 1 : 0).U16(tables).U16(0).U16(kind).I32(0).U16(0);
    return *this;
  }

 private:
  bool little_;
};

std::string SampleMlb(bool little) {
  MlbWriter w(little);
  // The name is 11 bytes with an embedded NUL, and the reader is expected to give just produits.
  // The two I32 values are the field count and then the row count, in the order the huge-count
  // cases also use.
  w.Header().Str(std::string("produits\0xx", 11)).I32(2).I32(2);
  // Each field is a type byte followed by its name; type 1 reads back as FLOAT and type 0 as
  // STRING.
  w.U8(0).Str("nom").U8(1).Str("prix");
  // Each row starts with a 32-bit value (7 here, 0 in a later test) followed by one
  // length-prefixed string per field.
  w.I32(7).Str("pomme").Str("1,5");
  // The stored value holds a NUL, and only the text before it, 2, is expected back.
  w.I32(7).Str("poire").Str(std::string("2\0junk", 6));
  return w.bytes;
}

}  // namespace

// ---------------------------------------------------------------- CSV reader

struct CsvCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> fields;
  Rows rows;
  int current;  // current row number after the load
  // ok is the expected return of ReadCsvBytes, and error and message are the recorded
  // LastErrorCode and LastErrorMessage, which are 0 and empty on success.
  bool ok;
  int error;
  std::string message;
};

TEST(Mlb2Csv, ReadsBytesIntoFieldsRowsAndCurrentRow) {
  const std::vector<CsvCase> cases = {
      {"plain", "nom;ville\r\nAnne;Lyon\r\nBob;Paris\r\n", {"nom", "ville"}, {{"Anne", "Lyon"}, {"Bob", "Paris"}}, 2, true, 0, ""},
      {"no final line break", "a;b\r\n1;2", {"a", "b"}, {{"1", "2"}}, 1, true, 0, ""},
      {"LF and lone CR line ends", "a;b\n1;2\r3;4\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}, 2, true, 0, ""},
      {"escaped separator", "nom;ville\r\nA;Ly\\;on\r\n", {"nom", "ville"}, {{"A", "Ly;on"}}, 1, true, 0, ""},
      {"escapes", "a\r\nx\\ny\\Nz\\\\w\\q\r\nend\\\r\n", {"a"}, {{"x\r\ny\r\nz\\wq"}, {"end\\"}}, 2, true, 0, ""},
      {"lone CR and LF escapes", "a\r\n1\\r2\\l3\r\n", {"a"}, {{"1\r2\n3"}}, 1, true, 0, ""},
      {"quotes and spaces kept", "a;b\r\n\"x\"; y \r\n", {"a", "b"}, {{"\"x\"", " y "}}, 1, true, 0, ""},
      {"fewer values than fields", "a;b;c\r\n1\r\n", {"a", "b", "c"}, {{"1", "", ""}}, 1, true, 0, ""},
      {"blank lines add no row", "a\r\n1\r\n   \r\n\r\n2\r\n\r\n", {"a"}, {{"1"}, {"2"}}, 2, true, 0, ""},
      {"empty and repeated names dropped", "a;;A;b\r\n1;2\r\n", {"a", "b"}, {{"1", "2"}}, 1, true, 0, ""},
      {"header only", "a;b\r\n", {"a", "b"}, {}, 0, true, 0, ""},
      {"empty file", "", {}, {}, 0, true, 0, ""},
      {"more values than fields", "a;b;c\r\n1;2;3\r\n4;5;6;7\r\n8;9;0\r\n", {"a", "b", "c"}, {{"1", "2", "3"}}, 1, false, 2,
       "2-More values than fields on line 3"},
      {"empty name makes three values too many", "a;;b\r\n1;2;3\r\n", {"a", "b"}, {}, 0, false, 2,
       "2-More values than fields on line 2"},
      {"rows without a header", "\r\n1\r\n", {}, {}, 0, false, 2, "2-More values than fields on line 2"},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.title);
    TMlb2 t;
    EXPECT_EQ(t.ReadCsvBytes(c.bytes), c.ok);
    EXPECT_EQ(Fields(t), c.fields);
    EXPECT_EQ(AllRows(t), c.rows);
    EXPECT_EQ(t.CurrentRowNumber(), c.current);
    EXPECT_EQ(t.LastErrorCode(), c.error);
    EXPECT_EQ(t.LastErrorMessage(), c.message);
    // The CSV reader types every field as STRING.
    for (int f = 1; f <= t.FieldCount(); ++f) EXPECT_EQ(t.GetFieldType(f), "STRING");
  }
}

TEST(Mlb2Csv, FileLoadSetsNameAndReportsOpenFailures) {
  TempDir dir;
  WriteBytes(dir / "Clients.2024.csv", "nom\r\nA\r\n");
  TMlb2 t;
  ASSERT_TRUE(t.LoadFromCsv(dir / "Clients.2024.csv"));
  // Only the last extension is removed, so Clients.2024.csv is named Clients.2024.
  EXPECT_EQ(t.Name(), "Clients.2024");

  // A failed open leaves the table as it was.
  for (const std::string& path : {dir / "absent.csv", std::string("   "), dir.Path()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(t.LoadFromCsv(path));
    EXPECT_EQ(t.LastErrorCode(), 3);
    EXPECT_EQ(t.LastErrorMessage(), "1-Unable to open the file for reading");
    EXPECT_EQ(AllRows(t), (Rows{{"A"}}));
  }
  // The next load resets the error.
  EXPECT_TRUE(t.LoadFromFile(dir / "Clients.2024.csv"));
  EXPECT_EQ(t.LastErrorCode(), 0);
  EXPECT_EQ(t.LastErrorMessage(), "");
}

TEST(Mlb2Csv, ExtensionChoosesTheReader) {
  TempDir dir;
  // Read as text format the quotes go and the blank is dropped; read as CSV
  // both stay.
  const std::string bytes = "a\r\n\"x y\" z\r\n";
  struct Case {
    const char* name;
    const char* value;
  };
  // The extension is compared without regard to case; TXT picks the quoted-text reader, and any
  // other extension, .db here, falls back to CSV.
  for (const Case& c : {Case{"t.txt", "x yz"}, Case{"t.TXT", "x yz"}, Case{"t.Txt", "x yz"}, Case{"t.csv", "\"x y\" z"},
                        Case{"t.db", "\"x y\" z"}}) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, bytes);
    TMlb2 t;
    ASSERT_TRUE(t.LoadFromFile(dir / c.name));
    EXPECT_EQ(t.GetCell(1, 1), c.value);
  }
  // ExtensionOf gives the upper-cased extension without its dot, and an empty string when there is
  // no dot.
  EXPECT_EQ(TMlb2::ExtensionOf("ab"), "");
  EXPECT_EQ(TMlb2::ExtensionOf("x.mlb"), "MLB");
}

// ---------------------------------------------------------------- CSV writer

TEST(Mlb2Csv, WriterEscapesValuesSoTheyReadBackUnchanged) {
  TempDir dir;
  TMlb2 t;
  // The values hold every character the writer must escape: separators, backslashes, CR LF pairs,
  // lone CR and lone LF, including in the field names.
  Fill(t, {"nom", "ville;pays", "note\\x"},
       {{"A", "Ly;on", "c:\\dossier\\"},
        {"deux\r\nlignes", "retour\rseul", "saut\nseul"},
        {"", "", ""},
        {"\\n", "\\\\;", " \r\n\r\n "}});
  ASSERT_TRUE(t.SaveToCsv(dir / "t.csv"));
  // A semicolon becomes \;, a backslash is doubled, CR LF becomes \n, a lone CR \r and a lone LF
  // \l, while spaces at either end are written as they are. For example, the value backslash-n is
  // written as three characters, two backslashes and n, so it does not read back as a line break.
  EXPECT_EQ(ReadBytes(dir / "t.csv"),
            "nom;ville\\;pays;note\\\\x\r\n"
            "A;Ly\\;on;c:\\\\dossier\\\\\r\n"
            "deux\\nlignes;retour\\rseul;saut\\lseul\r\n"
            ";;\r\n"
            "\\\\n;\\\\\\\\\\;; \\n\\n \r\n");
  TMlb2 back;
  // Reading the file back through LoadFromFile gives the same fields and rows, so the writer's
  // escapes are exactly the ones the reader undoes.
  ASSERT_TRUE(back.LoadFromFile(dir / "t.csv"));
  EXPECT_EQ(Fields(back), Fields(t));
  EXPECT_EQ(AllRows(back), AllRows(t));
  TMlb2ParseCSV encoder;
  EXPECT_EQ(encoder.EncodeValue("a;b\\c\r\nd"), "a\\;b\\\\c\\nd");
}

TEST(Mlb2Csv, SingleFieldRowOfSpacesSurvives) {
  TempDir dir;
  TMlb2 t;
  // The CSV reader skips lines of only spaces, so this round trip checks that the writer writes
  // the "   " row in a form that is still read as a row.
  Fill(t, {"mot"}, {{"a"}, {"   "}, {"b"}});
  ASSERT_TRUE(t.SaveToCsv(dir / "t.csv"));
  TMlb2 back;
  ASSERT_TRUE(back.LoadFromCsv(dir / "t.csv"));
  EXPECT_EQ(AllRows(back), AllRows(t));
}

TEST(Mlb2Csv, WriterShapesAndRefusals) {
  TempDir dir;
  TMlb2 t;
  // A table with no fields writes an empty file, and fields with no rows write just the header
  // line.
  EXPECT_TRUE(t.SaveToCsv(dir / "empty.csv"));
  EXPECT_EQ(ReadBytes(dir / "empty.csv"), "");
  t.AddField("a");
  t.AddField("b");
  EXPECT_TRUE(t.SaveToCsv(dir / "header.csv"));
  EXPECT_EQ(ReadBytes(dir / "header.csv"), "a;b\r\n");

  // A bare file name writes nothing and records nothing.
  EXPECT_FALSE(t.SaveToCsv("bare.csv"));
  EXPECT_EQ(t.LastErrorCode(), 0);

  // A folder that does not exist fails the open and records code 3, unlike the bare name above.
  EXPECT_FALSE(t.SaveToCsv(dir / "missing-folder/t.csv"));
  EXPECT_EQ(t.LastErrorCode(), 3);
  EXPECT_EQ(t.LastErrorMessage(), "1-Unable to open the file for writing");
}

// ---------------------------------------------------------------- TXT reader

TEST(Mlb2Txt, ReadsQuotedRecords) {
  struct Case {
    const char* title;
    std::string bytes;
    std::vector<std::string> fields;
    Rows rows;
  };
  // Quoted text keeps separators, commas, blanks and line breaks, and a doubled quote stands for
  // one quote. Unquoted text loses its blanks. A quote inside an unquoted value opens quoted text,
  // so a"b;"c reads as ab;c. Unlike CSV, an empty line gives a row of empty values, and extra
  // values are ignored rather than failing the load.
  const std::vector<Case> cases = {
      {"quoted text keeps comma and blank, unquoted loses blanks", "nom;ville\r\n\"Dupont, Jean\";Saint Etienne\r\n",
       {"nom", "ville"}, {{"Dupont, Jean", "SaintEtienne"}}},
      {"doubled quotes, quotes inside a field, separators in quotes", "a;b\r\n\"x\"\"y\";a\"b;\"c\r\n\"p;q\r\nr\";z",
       {"a", "b"}, {{"x\"y", "ab;c"}, {"p;q\r\nr", "z"}}},
      {"last line without a line break keeps its last value", "a;b\r\n1;2", {"a", "b"}, {{"1", "2"}}},
      {"an empty line adds a row of empty values", "a;b\r\n1;2\r\n\r\n3;4\r\n", {"a", "b"}, {{"1", "2"}, {"", ""}, {"3", "4"}}},
      {"values beyond the fields are ignored", "a\r\n1;2;3\r\n", {"a"}, {{"1"}}},
      {"empty header names skipped", "a;\"\";b\r\n1;2\r\n", {"a", "b"}, {{"1", "2"}}},
      {"empty file", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TMlb2 t;
    EXPECT_TRUE(t.ReadTxtBytes(c.bytes));
    EXPECT_EQ(Fields(t), c.fields);
    EXPECT_EQ(AllRows(t), c.rows);
    // After a load the cursor sits on the last row, or on row 0 when the file has no rows.
    EXPECT_EQ(t.CurrentRowNumber(), t.RowCount());
  }
}

TEST(Mlb2Txt, FirstFieldTypeFollowsTheLastRecord) {
  struct Case {
    std::string bytes;
    const char* type;
  };
  // The type of field 1 depends on the last record. An unquoted 12 gives FLOAT and a quoted "12"
  // gives STRING. An unquoted empty last value gives STRING, but a quoted empty value "" leaves it
  // FLOAT. Field 2 stays STRING throughout.
  for (const Case& c : {Case{"a;b\r\n12;x\r\n", "FLOAT"}, Case{"a;b\r\n\"12\";x\r\n", "STRING"},
                        Case{"a;b\r\n12;x\r\n;y\r\n", "STRING"}, Case{"a;b\r\n12;x\r\n\"\";y\r\n", "FLOAT"}}) {
    SCOPED_TRACE(c.bytes);
    TMlb2 t;
    t.ReadTxtBytes(c.bytes);
    EXPECT_EQ(t.GetFieldType(1), c.type);
    EXPECT_EQ(t.GetFieldType(2), "STRING");
  }
}

TEST(Mlb2Txt, MissingFileRecordsNothing) {
  TMlb2 t;
  t.AddField("keep");
  // A missing TXT file returns false without recording an error and keeps the existing fields,
  // unlike the missing MLB case below, which records code 3.
  EXPECT_FALSE(t.LoadFromFile("/nonexistent/x.txt"));
  EXPECT_EQ(t.LastErrorCode(), 0);
  EXPECT_EQ(t.FieldCount(), 1);
}

// ---------------------------------------------------------------- MLB reader

TEST(Mlb2Mlb, ReadsBothByteOrders) {
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    TMlb2 t;
    // Both byte orders must give the same table; the FLOAT field still returns its text 1,5 as it
    // was stored.
    ASSERT_TRUE(t.ReadMlbBytes(SampleMlb(little)));
    EXPECT_EQ(t.Name(), "produits");
    EXPECT_EQ(Fields(t), (std::vector<std::string>{"nom", "prix"}));
    EXPECT_EQ(t.GetFieldType(1), "STRING");
    EXPECT_EQ(t.GetFieldType(2), "FLOAT");
    EXPECT_EQ(AllRows(t), (Rows{{"pomme", "1,5"}, {"poire", "2"}}));
    EXPECT_EQ(t.CurrentRowNumber(), 2);
  }
}

TEST(Mlb2Mlb, HeaderErrorsLeaveTheTableUnchanged) {
  struct Case {
    const char* title;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"signature", "MLX" + SampleMlb(true).substr(3), "1-File's Signature must be MLB"},
      {"short file", "ML", "1-File's Signature must be MLB"},
      {"no table", MlbWriter().Header(0).bytes + SampleMlb(true).substr(18), "2-number of tables must be at least 1"},
      {"first block", MlbWriter().Header(1, 3).bytes + SampleMlb(true).substr(18), "3-First Block must be a TABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TMlb2 t;
    Fill(t, {"old"}, {{"kept"}});
    EXPECT_FALSE(t.ReadMlbBytes(c.bytes));
    EXPECT_EQ(t.LastErrorCode(), 2);
    EXPECT_EQ(t.LastErrorMessage(), c.message);
    EXPECT_EQ(AllRows(t), (Rows{{"kept"}}));
  }
}

TEST(Mlb2Mlb, TruncatedOrImpossibleFilesAreRefused) {
  const std::string full = SampleMlb(true);
  // Every cut of a valid file after its signature.
  for (std::size_t n = 3; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    TMlb2 t;
    Fill(t, {"old"}, {{"kept"}});
    EXPECT_FALSE(t.ReadMlbBytes(full.substr(0, n)));
    EXPECT_EQ(t.LastErrorCode(), 2);
    EXPECT_EQ(AllRows(t), (Rows{{"kept"}}));
  }
  struct Case {
    const char* title;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"huge field count", MlbWriter().Header().Str("t").I32(0x7FFFFFFF).I32(1).bytes},
      {"huge row count", MlbWriter().Header().Str("t").I32(1).I32(0x7FFFFFFF).U8(0).Str("a").bytes},
      {"huge counts together", MlbWriter().Header().Str("t").I32(0x40000000).I32(0x40000000).bytes + std::string(64, 'x')},
      {"string longer than the file", MlbWriter().Header().Str("t").I32(1).I32(0).U8(0).U32(0xFFFFFFF0u, true).bytes},
      {"name longer than the file", MlbWriter().Header().U32(1000, true).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TMlb2 t;
    EXPECT_FALSE(t.ReadMlbBytes(c.bytes));
    EXPECT_EQ(t.LastErrorCode(), 2);
    EXPECT_EQ(t.LastErrorMessage(), "5-File is truncated or holds impossible lengths");
  }
}

TEST(Mlb2Mlb, NegativeCountsMeanNoneAndRefusedFieldsDropTheirValues) {
  TMlb2 t;
  // Negative field and row counts load as an empty table rather than failing.
  EXPECT_TRUE(t.ReadMlbBytes(MlbWriter().Header().Str("vide").I32(-5).I32(-1).bytes));
  EXPECT_EQ(t.FieldCount(), 0);
  EXPECT_EQ(t.RowCount(), 0);

  MlbWriter w;
  // The second field, A, repeats a under case folding, so it is refused. Its value dropped is
  // skipped, while the third field b keeps both its FLOAT type and its value 2.
  w.Header().Str("t").I32(3).I32(1).U8(0).Str("a").U8(1).Str("A").U8(1).Str("b");
  w.I32(0).Str("1").Str("dropped").Str("2");
  ASSERT_TRUE(t.ReadMlbBytes(w.bytes));
  EXPECT_EQ(Fields(t), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t.GetFieldType(2), "FLOAT");
  EXPECT_EQ(AllRows(t), (Rows{{"1", "2"}}));
}

TEST(Mlb2Mlb, MissingFile) {
  TMlb2 t;
  EXPECT_FALSE(t.LoadFromFile("/nonexistent/x.mlb"));
  // An MLB file that cannot be opened records code 3, with a message numbered 4.
  EXPECT_EQ(t.LastErrorCode(), 3);
  EXPECT_EQ(t.LastErrorMessage(), "4-Unable to open file for reading");
}

// ---------------------------------------------------------------- numbers

TEST(Mlb2Numbers, LenientConversion) {
  struct Case {
    const char* text;
    double value;
  };
  // Either a comma or a point marks the decimals. An exponent needs digits, and an overflowing
  // 1E999 gives 0. Leading non-numeric text is skipped, so prix : 42 gives 42. Trailing text is
  // ignored, so 12,50 € gives 12.5, and an inner space is dropped, so 1 000 gives 1000. A bare ,5
  // gives 0 but -,5 gives -0.5, and both 12-3 and 1.234,5 give 0.
  for (const Case& c : {Case{"12,5", 12.5}, Case{"12.5", 12.5}, Case{"", 0}, Case{"abc", 0}, Case{"-", 0}, Case{"1E", 0},
                        Case{"1E+", 0}, Case{"12-3", 0}, Case{"1E3", 1000}, Case{"1e-2", 0.01}, Case{"12,50 €", 12.5},
                        Case{"1 000", 1000}, Case{"+7", 7}, Case{"-,5", -0.5}, Case{",5", 0}, Case{"5,", 5},
                        Case{"1.234,5", 0}, Case{"E5", 0}, Case{"--5", 0}, Case{"1E999", 0}, Case{"prix : 42", 42}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TMlb2::TextToNumber(c.text), c.value);
  }
  // Numbers are written with a decimal comma and no trailing zeros, and 1/3 shows 15 significant
  // digits.
  EXPECT_EQ(TMlb2::NumberToText(12.5), "12,5");
  EXPECT_EQ(TMlb2::NumberToText(1000), "1000");
  EXPECT_EQ(TMlb2::NumberToText(1.0 / 3), "0,333333333333333");
}

// ---------------------------------------------------------------- sorting and duplicates

TEST(Mlb2Sort, TextAndNumberOrders) {
  TMlb2 t;
  Fill(t, {"v", "k"}, {{"10", "a"}, {"9", "b"}, {"100", "c"}});
  // The cursor is put on row 2 to show that sorting keeps its row number.
  t.GoToRow(2);
  auto column = [&]() {
    std::vector<std::string> v;
    for (int r = 1; r <= t.RowCount(); ++r) v.push_back(t.GetCell(1, r));
    return v;
  };
  // Sort field names ignore case. Text order compares character codes, so 10 < 100 < 9; number
  // order compares values, so 9 < 10 < 100.
  EXPECT_TRUE(t.SortByText("V", true));
  EXPECT_EQ(column(), (std::vector<std::string>{"10", "100", "9"}));
  EXPECT_TRUE(t.SortByNumber("v", true));
  EXPECT_EQ(column(), (std::vector<std::string>{"9", "10", "100"}));
  EXPECT_TRUE(t.SortByNumber("v", false));
  EXPECT_EQ(column(), (std::vector<std::string>{"100", "10", "9"}));
  EXPECT_TRUE(t.SortByText("v", false));
  EXPECT_EQ(column(), (std::vector<std::string>{"9", "100", "10"}));
  // The cursor keeps number 2 while rows move beneath it. Row 2 now holds 100, and its k value c
  // moved along with it.
  EXPECT_EQ(t.CurrentRowNumber(), 2);
  EXPECT_EQ(t.GetValue("k"), "c");  // rows move whole

  // A missing field is a recorded error; nothing moves.
  EXPECT_FALSE(t.SortByText("absent", true));
  EXPECT_EQ(t.LastErrorCode(), 2);
  EXPECT_EQ(t.LastErrorMessage(), "1-Unknown sort field: absent");
  EXPECT_EQ(column(), (std::vector<std::string>{"9", "100", "10"}));
  EXPECT_FALSE(t.SortByNumber("absent", false));

  TMlb2 one;
  Fill(one, {"v"}, {{"1"}});
  // With a single row, sorting returns false before the field is looked up, so even an unknown
  // field records no error.
  EXPECT_FALSE(one.SortByText("v", true));
  EXPECT_FALSE(one.SortByText("absent", true));
  EXPECT_EQ(one.LastErrorCode(), 0);
}

TEST(Mlb2Sort, CharacterCodesDecideTextOrder) {
  TMlb2 t;
  Fill(t, {"v"}, {{"\xE9t\xE9"}, {"b"}, {"B"}, {"a"}});
  ASSERT_TRUE(t.SortByText("v", true));
  // B sorts before a, and the value starting with a non-ASCII byte sorts after every ASCII letter.
  EXPECT_EQ(AllRows(t), (Rows{{"B"}, {"a"}, {"b"}, {"\xE9t\xE9"}}));
}

TEST(Mlb2Duplicates, FirstOfEqualRowsSurvivesInOrder) {
  TMlb2 t;
  Fill(t, {"a", "b"}, {{"1", "x"}, {"2", "y"}, {"1", "x"}, {"1", "X"}, {"2", "y"}, {"3", "z"}, {"1", "x"}});
  t.GoToRow(2);
  // Comparison is case-sensitive, so 1,X survives, and the later copies of 1,x and 2,y are removed
  // while the survivors keep their order.
  t.RemoveDuplicates();
  EXPECT_EQ(AllRows(t), (Rows{{"1", "x"}, {"2", "y"}, {"1", "X"}, {"3", "z"}}));
  EXPECT_EQ(t.CurrentRowNumber(), 2);
  // RowsEqual takes 1-based row numbers and returns false when either row is out of range.
  EXPECT_TRUE(t.RowsEqual(1, 1));
  EXPECT_FALSE(t.RowsEqual(1, 3));
  EXPECT_FALSE(t.RowsEqual(1, 9));
}

// ---------------------------------------------------------------- fields, rows, navigation

TEST(Mlb2Table, FieldsAndValues) {
  TMlb2 t;
  // AddField refuses empty and all-blank names and any name equal to an existing one when case is
  // ignored. Unlike TConcordances, this folding also covers accented letters.
  EXPECT_TRUE(t.AddField("Nom"));
  EXPECT_FALSE(t.AddField("   "));
  EXPECT_FALSE(t.AddField(""));
  EXPECT_FALSE(t.AddField("nOM"));
  EXPECT_TRUE(t.AddField(" \xC9t\xE9"));  // leading space kept in the name
  EXPECT_FALSE(t.AddField(" \xE9T\xC9"));  // accented letters fold too
  EXPECT_EQ(t.FieldCount(), 2);
  EXPECT_EQ(t.GetFieldName(2), " \xC9t\xE9");
  // An out-of-range field number, past the end or 0, gives an empty name or type.
  EXPECT_EQ(t.GetFieldName(3), "");
  EXPECT_EQ(t.GetFieldType(0), "");

  // No current row: reads are empty and writes fail.
  EXPECT_EQ(t.GetValue("nom"), "");
  EXPECT_FALSE(t.SetValue("nom", "x"));
  EXPECT_FALSE(t.SetValueAt(1, "x"));

  t.AppendRow();
  EXPECT_EQ(t.CurrentRowNumber(), 1);
  EXPECT_TRUE(t.SetValue("NOM", "Anne"));
  EXPECT_FALSE(t.SetValue("absent", "x"));
  EXPECT_FALSE(t.SetValueAt(3, "x"));
  // SetFloatValue stores the number as text with a decimal comma, and the lookup finds the field
  // despite the case change.
  EXPECT_TRUE(t.SetFloatValue(" \xE9t\xE9", 2.5));
  EXPECT_EQ(t.GetValue(" \xC9T\xC9"), "2,5");
  EXPECT_EQ(t.GetValue("absent"), "");

  // A field added later gets an empty value in every row.
  EXPECT_TRUE(t.AddField("ville"));
  EXPECT_EQ(t.RowAt(0).size(), 3u);
  EXPECT_EQ(t.GetCell(3, 1), "");
  EXPECT_EQ(t.GetCell(1, 2), "");
}

TEST(Mlb2Table, Navigation) {
  TMlb2 t;
  EXPECT_FALSE(t.First());
  EXPECT_FALSE(t.Last());
  EXPECT_FALSE(t.Next());
  EXPECT_FALSE(t.SetPositioned(true));
  Fill(t, {"v"}, {{"1"}, {"2"}, {"3"}});
  // SetPositioned(true) needs rows and puts the cursor on the last one; Next then fails there.
  EXPECT_TRUE(t.SetPositioned(true));
  EXPECT_TRUE(t.Positioned());
  EXPECT_EQ(t.CurrentRowNumber(), 3);
  EXPECT_FALSE(t.Next());
  EXPECT_TRUE(t.First());
  EXPECT_TRUE(t.Next());
  EXPECT_EQ(t.GetValue("v"), "2");
  // Out-of-range GoToRow calls fail and leave the cursor where it was.
  EXPECT_FALSE(t.GoToRow(0));
  EXPECT_FALSE(t.GoToRow(4));
  EXPECT_EQ(t.CurrentRowNumber(), 2);

  EXPECT_FALSE(t.DeleteRow(4));
  EXPECT_TRUE(t.DeleteRow(1));  // the index stays: now on what was row 3
  EXPECT_EQ(t.GetValue("v"), "3");

  // Deleting the last row moves to the new last row; deleting the only row
  // leaves none.
  EXPECT_TRUE(t.DeleteCurrentRow());
  EXPECT_EQ(t.CurrentRowNumber(), 1);
  EXPECT_EQ(t.GetValue("v"), "2");
  EXPECT_TRUE(t.DeleteCurrentRow());
  EXPECT_EQ(t.CurrentRowNumber(), 0);
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_FALSE(t.DeleteCurrentRow());

  Fill(t, {"v"}, {{"1"}, {"2"}, {"3"}});
  t.GoToRow(2);
  // Deleting a middle row keeps the cursor number, so the following row moves under it.
  EXPECT_TRUE(t.DeleteCurrentRow());
  EXPECT_EQ(t.GetValue("v"), "3");
}

TEST(Mlb2Table, AssignClearAndClearRows) {
  TMlb2 source;
  Fill(source, {"a", "b"}, {{"1", "2"}, {"3", "4"}});
  source.SetFieldType(2, "FLOAT");
  source.SetDistinct(true);
  source.First();
  TMlb2 copy;
  copy.SetDistinct(true);
  // The copy gets fields, rows and types, but it ends on row 2 even though the source was on row
  // 1, and its Distinct flag is reset to false.
  copy.Assign(source);
  EXPECT_EQ(Fields(copy), Fields(source));
  EXPECT_EQ(AllRows(copy), AllRows(source));
  EXPECT_EQ(copy.GetFieldType(2), "FLOAT");
  EXPECT_EQ(copy.CurrentRowNumber(), 2);
  EXPECT_FALSE(copy.Distinct());

  // ClearRows keeps the fields and empties the rows and cursor, while Clear removes the fields
  // too.
  copy.ClearRows();
  EXPECT_EQ(copy.FieldCount(), 2);
  EXPECT_EQ(copy.RowCount(), 0);
  EXPECT_EQ(copy.CurrentRowNumber(), 0);
  copy.Clear();
  EXPECT_EQ(copy.FieldCount(), 0);

  TMlb2 named;
  // Either slash style separates folders, and only the text after the last dot of the file name is
  // removed; a name with no dot is kept whole.
  named.SetNameFromFile("/a/b.c/liste.des.prix.csv");
  EXPECT_EQ(named.Name(), "liste.des.prix");
  named.SetNameFromFile("C:\\x\\sans");
  EXPECT_EQ(named.Name(), "sans");
  // Only space characters are trimmed, so the tab stays and only the space after it goes.
  EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
}
