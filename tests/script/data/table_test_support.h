#pragma once
// Builds a small table for the table tests.
#include <string>
#include <vector>

#include "script/data/mlb2.h"

using TableRows = std::vector<std::vector<std::string>>;

// The table becomes these fields and rows; the last row is current.
inline void Fill(TMlb2& t, const std::vector<std::string>& fields, const TableRows& rows) {
  t.Clear();
  for (const auto& f : fields) t.AddField(f);
  for (const auto& row : rows) {
    t.AppendRow();
    for (std::size_t i = 0; i < row.size(); ++i) t.SetValueAt(static_cast<int>(i) + 1, row[i]);
  }
}
