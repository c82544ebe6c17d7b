#pragma once
// The list file (".lst"): an HTML list, ordered or not, optionally inside a
// DIV, with its entries; root element "Liste".
#include <string>
#include <vector>

#include "objects/lists/object_files.h"

struct TListSettings {
  bool Ordered = false;  // "typelist" "ol", else "ul"
  bool Div = false;      // "div" "true"
  std::string CssDiv, IdDiv, CssList, IdList;
  int Start = 0;  // first number of an ordered list; written only from 2
  bool operator==(const TListSettings&) const = default;
};

inline constexpr const char* kListRoot = "Liste";

// The root's attributes ("start" 0 when not a number).
TListSettings ReadListSettings(const TxdataNode& root);
// Sets the root's attributes: "typelist" and "div" always, the texts when
// not empty, "start" only from 2 (removed below).
void WriteListSettings(TxdataNode& root, const TListSettings& settings);

// The names of the lists under the folder (recursively): file titles
// without extension of files whose upper-case name holds ".LST".
std::vector<std::string> ExistingListNames(const std::string& scriptFolder);
// A list name as a file name of the lists' folder: trimmed, a final ".lst"
// taken off, folder separators and ":" made "_"; '' for a name that names
// no file ("", ".", "..").
std::string SafeListName(const std::string& name);
// The name a new list takes: `name` when free, else `name` followed by the
// count of existing lists plus 1, plus 2, ... until free.
std::string FreeListName(const std::string& name, const std::vector<std::string>& existing);
// The one-line text of a list file made from lines: the declaration, the
// root with "typelist", "div" "false" and "csslist" (even empty), one "item"
// with "caption" and "icon" "image" per line.
std::string ListTextFromLines(const std::string& cssClass, const std::string& type, const std::string& lines);
// Writes that list as `name` + ".lst" in the folder (the name made free
// first) and returns "<<REF(" + name + ".lst)>>". Raises EFCreateError when
// it cannot be written.
std::string WriteLinesAsList(const std::string& scriptFolder, const std::string& name, const std::string& cssClass,
                             const std::string& type, const std::string& lines);
