#pragma once
// Finding an entry of a folder without regard to case, for the path layer.
//
// A name that is not on disk with the spelling asked for costs a scan of its
// folder; a publication that writes thousands of new pages into one folder
// would scan it once per page. The names of a folder are therefore kept once
// scanned, and kept true by the kernel's change notices on that folder
// (inotify): every entry created, renamed or removed by any process reaches
// the list before the next lookup reads it, so a miss never hides a file made
// since, whoever made it, and a new name never doubles one that differs only
// in case. A name found in the list is checked on disk before it is given.
// Where changes cannot be watched (a network or user-space file system, no
// notices left) each lookup scans the folder, as without the list.
#include <filesystem>
#include <string>

// The path of the entry of `dir` whose name equals `name` (UTF-8) without
// regard to case (the Windows-1252 folding), or an empty path. An empty `dir`
// is the current folder and gives a bare name.
std::filesystem::path FindEntryNoCase(const std::filesystem::path& dir, const std::string& name);

// What the lookups did since the program started: folders read whole, answers
// given from the kept names, folders whose names are kept now.
struct TFolderLookupStats {
  long long Scans = 0;
  long long CacheAnswers = 0;
  int CachedFolders = 0;
};
TFolderLookupStats FolderLookupStats();

// Off: every lookup scans its folder and nothing is kept (as where changes
// cannot be watched). On by default.
void SetFolderLookupCache(bool on);
