#pragma once
// Free routines for paths, folders and files: joining and cutting paths,
// creating, listing and walking folders, recursive searches, copying and
// moving files with their dates, file facts, whole text files and a wildcard
// matcher. Paths use '/' (stored paths with '\' are read the same); folder
// arguments that are joined by concatenation end with '/'.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "services/files/paths.h"

// Entry attributes as the platform reports them.
enum : int {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

struct TSearchRec {
  std::string Name;  // bare name
  int Attr = 0;
  std::int64_t Size = 0;
  TDateTime Time = 0;  // last write, local time
};

// The entries of one folder matching a mask ("*" and "?", case-insensitive,
// "*.*" matches every name), in the system's order (names compared as the
// platform's file system does, without regard to case); "." and ".." first
// when `withDots`. An unreadable or missing folder gives none.
std::vector<TSearchRec> FindEntries(std::string_view folder, std::string_view mask, bool withDots = false);
// A file-system mask ("*", "?") against a name, case-insensitive.
bool MatchesMask(std::string_view name, std::string_view mask);

// ---------------------------------------------------------------- paths and folders
std::string JoinPath(std::string_view folder, std::string_view name);
inline std::string AddFileToPath(std::string_view folder, std::string_view name) { return JoinPath(folder, name); }
std::string IncludeBackslash(std::string_view path);  // final separator ("/" for an empty path)
std::string GetNamePart(std::string_view path);
std::string GetPathPart(std::string_view path);
std::string CopyFromPos(std::string_view text, int position);
bool CreateFolder(std::string_view path);
bool FolderExists(std::string_view path);
void ForceFolder(std::string_view path);

// ---------------------------------------------------------------- listing one folder
// The listings of files and sub-folders tell each path they add to
// WorkProgress().Listed; none of them handles events.
void ListFolderEntries(std::string_view folder, std::string_view mask, TStringList* list);
void ListFilesInFolder(std::string_view folder, std::string_view mask, TStringList* list);
void ListFolderNames(std::string_view folder, std::string_view mask, TStringList* list);
void ListSubFolders(std::string_view folder, TStringList* list);

// ---------------------------------------------------------------- walking a folder tree
// Receives the caller's context, the current folder (ending with '/') and the
// entry; returns True to go on.
using TWalkCallback = std::function<bool(void* context, const std::string& folder, const TSearchRec& entry)>;
void WalkFolderTree(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context);
void WalkFolderTreeFiles(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context);
void WalkFolderFiles(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context);

// ---------------------------------------------------------------- recursive searches
void ListAllFiles(std::string_view folder, TStringList& list);
void ListAllFilesMask(std::string_view folder, std::string_view mask, TStringList& list);
void SearchFiles(std::string_view folder, std::string_view text, TStringList& list);
void SearchFilesInTree(std::string_view folder, std::string_view text, TStringList& list);
void SearchFileTitles(std::string_view folder, std::string_view text, TStringList& list);
// The regular files below `folder`, at any depth, as paths relative to it
// ("sub/name.htm"). Links are neither followed nor listed, so a tree that
// points outside itself or loops is read once, and only for what it holds.
std::vector<std::string> ListTreeRegularFiles(std::string_view folder);

// ---------------------------------------------------------------- copying and moving
// EFOpenError "Impossible d'ouvrir " + source, EFCreateError "Impossible de créer " + target.
void CopyFileKeepDate(std::string_view source, std::string_view target);
void CopyFileToName(std::string_view source, std::string_view target);
// True when copied; a target that cannot be created is reported by False.
bool CopyFileForced(std::string_view source, std::string_view target);
// The copy is written beside the target, flushed to the disk and renamed over
// it, as WriteFileAtomic writes a file: until the new copy is whole the old
// target stays as it was. The source's date is kept. EFOpenError when the
// source cannot be read, EFCreateError when the copy cannot be made.
void CopyFileAtomic(std::string_view source, std::string_view target);
void CopyFileDate(std::string_view file, std::string_view reference);
// 1 no source, 2 target exists, 3 empty source (nothing created), 0 copied.
int CopyFileBlocks(std::string_view source, std::string_view target);
// EFCantMove "Cannot move file %s" when a read-only source cannot be renamed.
void MoveFileKeepDate(std::string_view source, std::string_view target);
bool MoveFolderContent(std::string_view sourceFolder, std::string_view targetFolder);
// To the desktop's trash, without asking.
bool RecycleFile(std::string_view path);
// The bytes free for this user on the disk that holds the folder (or the
// nearest existing folder above it); -1 when it cannot be told.
std::int64_t FreeDiskSpace(std::string_view folder);
bool CopyFolderTree(std::string_view source, std::string_view target);

// ---------------------------------------------------------------- file facts
std::int64_t GetFileSizeOf(std::string_view pathOrMask);
std::int64_t GetFileSizeExpanded(std::string_view path);
TDateTime GetFileDateTime(std::string_view path);
std::string GetFileDateText(std::string_view path);
bool FileDatesDiffer(std::string_view a, std::string_view b);
bool HasFileAttr(std::string_view path, int attributes);
int GetFileAttributes(std::string_view path);  // -1 when missing

// ---------------------------------------------------------------- whole text files
// Lines joined with CR LF, each ended; EFOpenError when it cannot be read.
std::string FileToText(std::string_view path);
std::string ReadTextFile(std::string_view path);  // empty when missing
inline std::string LoadTextFile(std::string_view path) { return ReadTextFile(path); }
// Folders created; each line ended with CR LF; written whole through a
// temporary file; a failure leaves the old file and is ignored.
void SaveTextFile(std::string_view path, std::string_view text);
// The bytes unchanged, written whole through a temporary file; raises EFCreateError.
void WriteTextFile(std::string_view path, std::string_view text);

// ---------------------------------------------------------------- wildcards
// '?' one character, '*' any run, "[set]" / "[!set]" / "[^set]" with ranges,
// other characters case-sensitive. Time is bounded by pattern × text length.
bool MatchesWildcard(std::string_view pattern, std::string_view text);
