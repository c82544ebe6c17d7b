// Any bytes as a CSV file of topics to import, and as a table file read by
// its name (".csv", ".txt", ".mlb", or another name read as CSV), the first
// byte choosing the name and the import's delimiter: joining the records,
// splitting each into title and text, and the table readers never crash,
// hang or read out of bounds; a table that loads saves as CSV, which reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/vcl/classes.h"
#include "script/data/mlb2.h"
#include "services/files/file_routines.h"
#include "services/toolbox/text_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"table.csv", "table.txt", "table.mlb", "table.dat"};
  static const char kDelimiters[] = {';', ',', '\t', 0};
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const std::string folder = FuzzScratchFolder("csv");

  // The topic import: one record per line once quoted line breaks are joined.
  TStringList records;
  records.SetText(JoinQuotedLineBreaks(bytes));
  const char delimiter = kDelimiters[(data[0] >> 2) % 4];
  for (int i = 0; i < records.Count() && i < 256; ++i) {
    std::string title, text;
    SplitCsvRecord(records[i], delimiter, title, text);
  }

  // The table file entry points.
  const std::string path = folder + kNames[data[0] % 4];
  WriteFileAtomic(path, bytes);
  TMlb2 table;
  if (!table.LoadFromFile(path)) return 0;
  for (int i = 0; i < table.RowCount() && i < 64; ++i) table.RowAt(i);
  const std::string saved = folder + "encore.csv";
  if (!table.SaveToCsv(saved)) std::abort();
  TMlb2 again;
  again.LoadFromFile(saved);
  return 0;
}
