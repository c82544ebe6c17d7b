/*
 * Keeps, for one run, the tables that scripts open by name. OpenTable turns a name into a
 * lower-case key, classifies it with KindOf, loads the file from a DATABASE.VRN folder or a full
 * path, and records it in open_ with its index in openIndex_. FindRows queries an open table and
 * keeps its own copy of the rows found in results_, keyed by the upper-cased name as given.
 * CloseTables saves the tables listed in modified_ as CSV under the publication root, then empties
 * all four containers. TableToXhtml and TableToMarkup render a table by moving its cursor row by
 * row.
 */
#include "script/library/table_registry.h"

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/publication_root.h"
#include "script/data/mlb2_sql.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"

namespace {

constexpr const char* kDatabaseFolder = "DATABASE.VRN/";
constexpr const char* kCrLf = "\r\n";

enum class NameKind {
  Relative,  // below a "DATABASE.VRN" folder
  FullPath,  // an absolute path
  Refused,   // no file name, or a climb out of the folder
};

// Each '/'-separated segment is tested: "sales/../x.csv" is refused for its ".." segment, while
// "..x.csv" is relative. Keys arrive lower-cased, so "C:/x.csv" is tested as "c:/x.csv" and is a
// full path because of its second character.
NameKind KindOf(const std::string& key) {
  if (key.empty() || key.back() == '/') return NameKind::Refused;
  if (key[0] == '/' || (key.size() >= 2 && key[1] == ':')) return NameKind::FullPath;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t slash = key.find('/', start);
    if (slash == std::string::npos) slash = key.size();
    if (key.compare(start, slash - start, "..") == 0 && slash - start == 2) return NameKind::Refused;
    // After the last segment, slash equals key.size() and start becomes size + 1, which ends the
    // loop.
    start = slash + 1;
  }
  return NameKind::Relative;
}

std::string FolderOf(const std::string& folder) {
  return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  out += ' ';
  out += name;
  out += "=\"";
  out += EscapeHtmlAttribute(value);
  out += '"';
}

// Table texts come from data files and scripts: "&", "<", ">" and '"' are
// written as references so that they never break the page.
std::string Cell(std::string_view text) { return EscapeHtmlAttribute(text); }

// Not a static object: closing the tables saves files through other
// program-wide state, which must not run during static destruction.
TGBase*& Instance() {
  static TGBase* instance = nullptr;
  return instance;
}

TTableRegistryFolders*& InstalledFolders() {
  static TTableRegistryFolders* folders = nullptr;
  return folders;
}

}  // namespace

std::string TTableRegistryFolders::ProjectFolder() {
  const TkaskVrProject* project = VrProject();
  // Without a project file the folder counts as empty, so no table is read from it.
  return project != nullptr && !project->ProjectFile.empty() ? project->ProjectFolder : std::string();
}

std::string TTableRegistryFolders::WorkFolder() {
  const TkaskVrProject* project = VrProject();
  return project != nullptr ? project->WorkFolder() : std::string();
}

TTableRegistryFolders& TableRegistryFolders() {
  static TTableRegistryFolders fallback;
  TTableRegistryFolders* folders = InstalledFolders();
  return folders != nullptr ? *folders : fallback;
}

void SetTableRegistryFolders(TTableRegistryFolders* folders) { InstalledFolders() = folders; }

TGBase& TableRegistry() {
  TGBase*& instance = Instance();
  // The registry is made on first use, so a call before start-up or after FreeTableRegistry gets a
  // fresh, empty registry.
  if (!instance) instance = new TGBase();
  return *instance;
}

void FreeTableRegistry() {
  TGBase*& instance = Instance();
  // Deleting runs the destructor, which saves the changed tables through CloseTables.
  delete instance;
  instance = nullptr;
}

TGBase::TGBase() = default;

TGBase::~TGBase() { CloseTables(); }

std::string TGBase::TableKey(std::string_view name) { return AnsiLowerCase(NormalizeSeparators(name)); }

bool TGBase::OpenTable(std::string_view name) {
  const std::string key = TableKey(name);
  // A name that is already open returns at once, and what scripts did to that table is kept.
  if (openIndex_.count(key)) return true;
  auto table = std::make_unique<TMlb2>();
  bool found = false;
  switch (KindOf(key)) {
    case NameKind::Relative: {
      TTableRegistryFolders& folders = TableRegistryFolders();
      // The project folder is searched before the work folder, and the first one that holds the
      // file wins.
      for (const std::string& folder : {FolderOf(folders.ProjectFolder()), FolderOf(folders.WorkFolder())}) {
        if (folder.empty()) continue;
        const std::string path = folder + kDatabaseFolder + key;
        if (FileExists(path)) {
          table->LoadFromFile(path);  // a failed load leaves the table empty
          found = true;
          break;
        }
      }
      // Because it is marked here, the new table is written at the end even if no script changes
      // it, provided a publication root exists.
      if (!found) modified_.insert(key);  // created by its first use, saved at the end
      break;
    }
    case NameKind::FullPath:
      // A full path with no file behind it gives an empty table that is never marked, so
      // CloseTables does not create the file.
      if (FileExists(key)) table->LoadFromFile(key);
      break;
    case NameKind::Refused:
      break;
  }
  // The index is taken before push_back, so it is the entry's position in open_.
  openIndex_.emplace(key, open_.size());
  open_.push_back(Entry{key, std::move(table)});
  return true;
}

TMlb2* TGBase::GetTable(std::string_view name) {
  const std::string key = TableKey(name);
  auto it = openIndex_.find(key);
  if (it == openIndex_.end()) {
    OpenTable(name);
    it = openIndex_.find(key);
    if (it == openIndex_.end()) return nullptr;
  }
  return open_[it->second].table.get();
}

TMlb2* TGBase::GetFindTable(std::string_view name) {
  // Results are keyed by the upper-cased name as written, not by TableKey, so spellings that
  // differ only in separators share a table but not a result.
  auto it = results_.find(AnsiUpperCase(name));
  return it == results_.end() ? nullptr : it->second.get();
}

bool TGBase::FindRows(std::string_view name, std::string_view condition) {
  TMlb2* table = GetTable(name);
  if (!table) return false;
  TMlb2Sql query(table);
  // The copy is stored whether or not the query succeeded, so a failed query still replaces any
  // earlier result.
  const bool ok = query.Execute("SELECT * WHERE " + std::string(condition));
  auto copy = std::make_unique<TMlb2>();
  copy->Assign(query.Result());
  copy->First();
  results_[AnsiUpperCase(name)] = std::move(copy);
  return ok;
}

void TGBase::MarkModified(std::string_view name) { modified_.insert(TableKey(name)); }

bool TGBase::IsModified(std::string_view name) const { return modified_.count(TableKey(name)) != 0; }

void TGBase::CloseTables() {
  const std::string root = PublicationRoot();
  for (Entry& entry : open_) {
    // Without a publication root nothing is saved; the tables are freed all the same.
    if (!root.empty() && modified_.count(entry.key)) {
      switch (KindOf(entry.key)) {
        case NameKind::FullPath:
          // The file is written back in place only while it exists.
          if (FileExists(entry.key)) entry.table->SaveToCsv(entry.key);
          break;
        case NameKind::Relative: {
          // The target lies under the publication root, not under the folder the table was read
          // from: "sales/q1.csv" goes to the root's DATABASE.VRN/sales/q1.csv, and its folders are
          // made first.
          const std::string target = IncludeTrailingPathDelimiter(root) + kDatabaseFolder + entry.key;
          ForceFolder(ExtractFilePath(target));
          entry.table->SaveToCsv(target);  // a failed save is ignored
          break;
        }
        case NameKind::Refused:
          break;
      }
    }
    entry.table.reset();
  }
  open_.clear();
  openIndex_.clear();
  results_.clear();
  // A table saved at the end of this run is saved again after a later run only
  // when a script changes it again.
  modified_.clear();
}

void TGBase::TableToXhtml(TMlb2* table, std::string_view id, std::string& out, std::string_view rowClass,
                          std::string_view tableClass, std::string_view footer, std::string_view caption,
                          std::string_view summary) {
  if (!table) return;
  const std::vector<std::string>& names = table->FieldNames();
  const std::string idText(id);
  std::string s = "<table";
  AppendAttribute(s, "id", id);
  AppendAttribute(s, "summary", summary);
  AppendAttribute(s, "class", tableClass);
  s += ">";
  s += kCrLf;
  if (!caption.empty()) {
    s += "<caption>";
    s += Cell(caption);
    s += "</caption>";
    s += kCrLf;
  }
  s += "<thead";
  // Part ids are written only when there is a table id, because "thead" plus an empty id is not
  // empty and AppendAttribute would keep it. With id "t1" the ids are theadt1, tfoott1 and
  // tbodyt1.
  if (!id.empty()) AppendAttribute(s, "id", "thead" + idText);
  s += "><tr>";
  s += kCrLf;
  for (const std::string& name : names) s += "<th>" + Cell(name) + "</th>";
  s += "</tr></thead>";
  s += kCrLf;
  if (!footer.empty()) {
    s += "<tfoot";
    if (!id.empty()) AppendAttribute(s, "id", "tfoot" + idText);
    s += "><tr>";
    if (footer == "*") {
      for (const std::string& name : names) s += "<th>" + Cell(name) + "</th>";
    } else {
      s += "<th";
      // A single cell spans every column: with three fields it gets colspan="3".
      AppendAttribute(s, "colspan", IntToStr(static_cast<long long>(names.size())));
      s += ">";
      s += Cell(footer);
      s += "</th>";
    }
    s += "</tr></tfoot>";
    s += kCrLf;
  }
  s += "<tbody";
  if (!id.empty()) AppendAttribute(s, "id", "tbody" + idText);
  s += ">";
  s += kCrLf;
  const int rows = table->RowCount();
  for (int r = 1; r <= rows; ++r) {
    table->GoToRow(r);
    s += "<tr";
    // Rows count from 1, so the 2nd, 4th and later even rows take the class.
    if (r % 2 == 0) AppendAttribute(s, "class", rowClass);
    s += ">";
    for (const std::string& value : table->RowAt(r - 1)) s += "<td>" + Cell(value) + "</td>";
    s += "</tr>";
    s += kCrLf;
  }
  s += "</tbody></table>";
  out = std::move(s);
}

void TGBase::TableToMarkup(TMlb2* table, std::string_view width, std::string& out) {
  if (!table) return;
  const int fields = table->FieldCount();
  long long step = 100;
  // With width "600" and three fields the step is 200, giving columns "200,400,600". With no width
  // the columns are "100,200,300". A non-numeric width gives "0,0,0". Integer division drops the
  // remainder: "100" over three fields gives 33,66,99.
  if (!width.empty()) step = fields > 0 ? StrToIntDef(width, 0) / fields : 0;
  std::string columns;
  for (int i = 1; i <= fields; ++i) {
    if (i > 1) columns += ',';
    columns += IntToStr(step * i);
  }
  std::string s = "<<TABLE:" + columns + "!,Left,,@Top,>>" + kCrLf;
  s += "<<TR. :>>";
  s += kCrLf;
  // Field names and values are written as they are, with no escaping.
  for (const std::string& name : table->FieldNames()) s += "<<TD :>>" + name + "<</TD>>";
  s += "<</TR>>";
  s += kCrLf;
  const int rows = table->RowCount();
  for (int r = 1; r <= rows; ++r) {
    table->GoToRow(r);
    s += "<<TR. :>>";
    for (const std::string& value : table->RowAt(r - 1)) s += "<<TD :>>" + value + "<</TD>>";
    s += "<</TR>>";
    s += kCrLf;
  }
  s += "<</TABLE>>";
  out = std::move(s);
}
