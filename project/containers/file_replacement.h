#pragma once
// Replacing several files of a project as one step, so that a restore never
// leaves a half-restored project: each new file is written beside its target
// under a temporary name, the caller checks the new files where they lie, and
// Commit renames them over their targets. When a rename fails, the targets
// already replaced get their old files back: every target ends either new or
// as it was. A target that receives no new file is never touched.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

class TFileReplacement {
 public:
  TFileReplacement() = default;
  // Removes the new files that were not committed.
  virtual ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // The temporary path beside the target where its new file is to be
  // written; the target's folder is made when missing. Asking again for the
  // same target gives the same path.
  std::string Stage(const std::string& target);
  // The temporary path of a staged target; '' when it was not staged.
  std::string StagedPath(const std::string& target) const;
  // The staged path when the target was staged, else the target itself: the
  // file that will stand at the target once committed.
  std::string Effective(const std::string& target) const;
  bool Empty() const { return entries_.empty(); }
  // Forgets a staged target, removing its temporary file.
  void Unstage(const std::string& target);

  // Makes every staged file written so far reach the disk in one pass, the
  // files synced by a few threads at once so that their journal is written
  // together, instead of one after the other at the commit. False when a file
  // could not be synced; the commit then syncs that file again itself.
  bool SyncStaged();

  // Puts every staged file that exists in its target's place, in staging
  // order (a staged path where nothing was written is skipped); each reaches
  // the disk before it replaces its target. False when a
  // rename failed: every target is then as it was before, the new files are
  // removed, and `error` says which file could not be replaced.
  bool Commit(std::string& error);
  // Removes every temporary file; the targets are untouched.
  void Discard();

 protected:
  // One rename of the commit (a seam for tests that make one fail).
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);

 private:
  struct TEntry {
    std::string target;
    std::string staged;
    bool synced = false;  // reached the disk by SyncStaged
  };
  std::vector<TEntry> entries_;
  // Position of each entry by its target in lower case: a restore stages
  // thousands of files.
  std::unordered_map<std::string, std::size_t> index_;
};
