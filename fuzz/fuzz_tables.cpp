// Any bytes as a CSV, TXT or MLB table, a query over a table, or a wildcard
// pattern and text: reading, querying, sorting and writing never crash, never
// allocate without bound, and a table written as CSV reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/data/concordances.h"
#include "script/data/mlb2.h"
#include "script/data/mlb2_sql.h"

namespace {

// A one-field table cannot keep a row whose value is empty: its line is
// blank, and blank lines are skipped. Every other table must read back as it
// was written.
void CheckRoundTrip(const TMlb2& t) {
  if (t.FieldCount() == 0) return;
  if (t.FieldCount() == 1)
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.RowAt(r)[0].empty()) return;
  TMlb2 back;
  if (!back.ReadCsvBytes(t.CsvText())) __builtin_trap();
  if (back.FieldNames() != t.FieldNames() || back.RowCount() != t.RowCount()) __builtin_trap();
  for (int r = 0; r < t.RowCount(); ++r)
    if (back.RowAt(r) != t.RowAt(r)) __builtin_trap();
}

void Exercise(TMlb2& t) {
  CheckRoundTrip(t);
  if (t.FieldCount() > 0) {
    const std::string first = t.GetFieldName(1);
    t.SortByNumber(first, false);
    t.SortByText(first, true);
    t.RemoveDuplicates();
    t.First();
    t.GetValue(first);
    t.DeleteCurrentRow();
  }
  t.SortByText("\x01 absent", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  TMlb2 t;
  switch (data[0] % 5) {
    case 0:
      t.ReadCsvBytes(in);
      Exercise(t);
      break;
    case 1:
      t.ReadTxtBytes(in);
      Exercise(t);
      break;
    case 2:
      t.ReadMlbBytes(in);
      Exercise(t);
      break;
    case 3: {
      // A CSV table, a line holding "%%", then the query.
      const std::size_t cut = in.find("%%");
      t.ReadCsvBytes(in.substr(0, cut));
      TMlb2Sql sql(&t);
      sql.Execute(cut == std::string_view::npos ? in : in.substr(cut + 2));
      CheckRoundTrip(sql.Result());
      break;
    }
    default: {
      const std::size_t cut = in.find('\0');
      const std::string_view pattern = in.substr(0, cut);
      const std::string_view text = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
      TConcordances::WildcardMatch(pattern, text);
      TConcordances m;
      m.KeepSpaces = m.CaseSensitive = false;
      m.UseWildcards = true;
      m.Match(pattern, text);
      break;
    }
  }
  return 0;
}
