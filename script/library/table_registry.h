#pragma once
// The tables that scripts open by name while a project is published or
// previewed. A table is opened on first use from a "DATABASE.VRN" folder (the
// project's, else the work folder's), handed to every later call of the run,
// and, when a script changed it, saved as CSV under the publication root's
// "DATABASE.VRN" folder when the run ends (CloseTables). Query results are
// kept under names of their own. The registry also renders a table as an
// XHTML table or as a topic-markup table.
//
// Table names are file names relative to a "DATABASE.VRN" folder, extension
// included (it picks the reader), compared without regard to case. A name may
// also be the full path of an existing file, which is then read and written in
// place. A relative name that climbs out of the folder ("..") or names no file,
// and a full path that names no existing file, give a table that lives in
// memory for the run and is never read from or written to disk.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/data/mlb2.h"

// Where the registry finds the folders it reads tables from. The default
// answers from the project object of the program: the folder of its open
// project and its work folder; both empty while there is no project object,
// and then no table is read from disk. Tests install their own folders
// (SetTableRegistryFolders).
class TTableRegistryFolders {
 public:
  virtual ~TTableRegistryFolders() = default;
  // The open project's folder, ending with '/'; empty while no project is open.
  virtual std::string ProjectFolder();
  // The program's work folder, ending with '/'.
  virtual std::string WorkFolder();
};
// The installed folders, else the default ones.
TTableRegistryFolders& TableRegistryFolders();
// Installs the folders (nullptr puts the default back); not owned.
void SetTableRegistryFolders(TTableRegistryFolders* folders);

class TGBase {
 public:
  TGBase();
  // Closes the tables first (CloseTables), saving those that changed.
  ~TGBase();
  TGBase(const TGBase&) = delete;
  TGBase& operator=(const TGBase&) = delete;

  // Makes sure a table of that name is open; always True. A table found
  // nowhere is created empty and will be saved at the end of the run.
  bool OpenTable(std::string_view name);
  // The open table of that name, opened first when needed.
  TMlb2* GetTable(std::string_view name);
  // The query result stored under that name, nullptr when none.
  TMlb2* GetFindTable(std::string_view name);
  // Runs "SELECT * WHERE " + condition on the table and stores a copy of the
  // rows found (on its first row) under `name`, replacing an earlier result;
  // the copy is stored even when the query fails. Returns the query's success.
  bool FindRows(std::string_view name, std::string_view condition);
  // Marks a table to be saved at the end of the run.
  void MarkModified(std::string_view name);
  // Saves the changed tables (a failed save is ignored), frees every open
  // table and query result, and forgets which tables changed.
  void CloseTables();

  int OpenCount() const { return static_cast<int>(open_.size()); }
  bool IsModified(std::string_view name) const;

  // `out` becomes the XHTML of the whole table (untouched for nullptr). Empty
  // attributes are left out; the even rows carry the row class; a footer "*"
  // repeats the field names. Texts and attribute values are escaped (& < > "). The table
  // ends on its last row.
  static void TableToXhtml(TMlb2* table, std::string_view id, std::string& out, std::string_view rowClass,
                           std::string_view tableClass, std::string_view footer, std::string_view caption,
                           std::string_view summary);
  // `out` becomes the topic markup of the whole table (untouched for nullptr).
  // Columns are 100 wide, or the width text divided evenly among the fields;
  // a table without fields gets an empty column list.
  static void TableToMarkup(TMlb2* table, std::string_view width, std::string& out);

  // The key of a table name: lower case, '/' as separator.
  static std::string TableKey(std::string_view name);

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<TMlb2> table;
  };
  std::vector<Entry> open_;                          // in opening order
  std::unordered_map<std::string, std::size_t> openIndex_;  // key -> index in open_
  std::unordered_map<std::string, std::unique_ptr<TMlb2>> results_;  // AnsiUpperCase(name) -> copy
  std::unordered_set<std::string> modified_;         // keys
};

// The program's one registry. The script library's start-up makes it and its
// shut-down frees it (FreeTableRegistry, which saves the changed tables); a
// use before start-up makes it too.
TGBase& TableRegistry();
void FreeTableRegistry();
