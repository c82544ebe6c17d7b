/*
 * Reads and writes a list root's settings, and turns plain lines into a new list file.
 * WriteLinesAsList cleans the name with SafeListName, makes it unique with FreeListName against
 * ExistingListNames, builds the text with ListTextFromLines, writes it and returns a REF tag to
 * it.
 */
#include "objects/lists/list_file.h"

#include <algorithm>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"

TListSettings ReadListSettings(const TxdataNode& root) {
  TListSettings s;
  // Any "typelist" other than "ol" reads as unordered, and only the exact text "true" turns on the
  // DIV.
  s.Ordered = ObjectAttribute(root, "typelist") == "ol";
  s.Div = ObjectAttribute(root, "div") == "true";
  s.CssDiv = ObjectAttribute(root, "cssdiv");
  s.IdDiv = ObjectAttribute(root, "iddiv");
  s.CssList = ObjectAttribute(root, "csslist");
  s.IdList = ObjectAttribute(root, "idlist");
  s.Start = StrToIntDef(ObjectAttribute(root, "start"), 0);
  return s;
}

void WriteListSettings(TxdataNode& root, const TListSettings& s) {
  SetObjectAttribute(root, "typelist", s.Ordered ? "ol" : "ul");
  SetObjectAttribute(root, "div", s.Div ? "true" : "false");
  SetObjectAttribute(root, "cssdiv", s.CssDiv);
  SetObjectAttribute(root, "iddiv", s.IdDiv);
  SetObjectAttribute(root, "csslist", s.CssList);
  SetObjectAttribute(root, "idlist", s.IdList);
  // A Start of 0 or 1 is written as an empty value, so a list numbered from 1 carries no "start".
  SetObjectAttribute(root, "start", s.Start >= 2 ? std::to_string(s.Start) : std::string());
}

std::vector<std::string> ExistingListNames(const std::string& scriptFolder) {
  TStringList titles;
  if (!scriptFolder.empty() && FolderExists(scriptFolder)) SearchFileTitles(scriptFolder, ".LST", titles);
  std::vector<std::string> names;
  for (int i = 0; i < titles.Count(); ++i) names.push_back(titles[i]);
  return names;
}

std::string SafeListName(const std::string& name) {
  std::string n = Trim(name);
  // The extension is matched without regard to case, so " Menu.LST " becomes "Menu".
  if (n.size() >= 4 && SameText(n.substr(n.size() - 4), ".lst")) n.resize(n.size() - 4);
  for (char& c : n)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  n = Trim(n);
  // "." and ".." give an empty name, which WriteLinesAsList replaces by "liste".
  return n == "." || n == ".." ? std::string() : n;
}

std::string FreeListName(const std::string& name, const std::vector<std::string>& existing) {
  const auto taken = [&](const std::string& n) {
    return std::any_of(existing.begin(), existing.end(), [&](const std::string& e) { return SameText(e, n); });
  };
  std::string result = name;
  // Suffixes start at the count of existing names plus 1: with "liste" and "liste3" existing,
  // "liste3" is taken, so the result is "liste4".
  for (std::size_t n = existing.size() + 1; taken(result); ++n) result = name + std::to_string(n);
  return result;
}

std::string ListTextFromLines(const std::string& cssClass, const std::string& type, const std::string& lines) {
  // The item elements are built by the same writer as the designer's, so
  // that the escapes agree; the root is written with "csslist" even empty.
  TxdataDocument root;
  root.SetName(kListRoot);
  TStringList split;
  split.SetText(lines);
  std::vector<TObjectEntry> entries;
  for (int i = 0; i < split.Count(); ++i) entries.push_back({split[i], {}, "image", {}});
  WriteObjectEntries(root, entries);
  // The class is encoded as an object value first, then XML-escaped with the other attributes.
  const std::string escape = EncodeObjectValue(cssClass);
  return "<?xml version=\"1.0\" ?><" + std::string(kListRoot) + " typelist=\"" + EscapeXmlAttribute(type) +
         "\" div=\"false\" csslist=\"" + EscapeXmlAttribute(escape) + "\">" + root.GetInnerXml() + "</" + kListRoot +
         ">";
}

std::string WriteLinesAsList(const std::string& scriptFolder, const std::string& name, const std::string& cssClass,
                             const std::string& type, const std::string& lines) {
  std::string safe = SafeListName(name);
  if (safe.empty()) safe = "liste";
  const std::string free = FreeListName(safe, ExistingListNames(scriptFolder));
  // The folder is created here because ExistingListNames accepts a missing folder and then finds
  // no names.
  ForceFolder(scriptFolder);
  WriteTextFile(IncludeTrailingPathDelimiter(scriptFolder) + free + ".lst", ListTextFromLines(cssClass, type, lines));
  return "<<REF(" + free + ".lst)>>";
}
