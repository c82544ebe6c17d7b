/*
 * Swaps a set of new files in over their targets by renames, undoing the finished swaps if a
 * rename fails. Stage records each target twice: in entries_, which keeps staging order, and in
 * index_, which maps the target in lower case to its position. SyncStaged may fsync the staged
 * files beforehand and marks the ones it managed. Commit syncs the others, moves each existing
 * target aside under an "old" name, renames the staged file in, and on failure undoes the finished
 * steps newest first. After a full commit the old files are removed by a few threads.
 */
#include "project/containers/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"

namespace {

namespace fs = std::filesystem;

// The process id plus a process-wide counter keeps names apart across processes and across
// repeated calls; pid 4120 on its third call gives "4120-3".
std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++counter);
}

// A name beside the target that no project file ever takes.
std::string Beside(const std::string& target, const char* kind) {
  // The name stays in the target's folder, so the commit's renames never cross file systems.
  return ExtractFilePath(target) + "." + ExtractFileName(target) + ".vrn-" + kind + "-" + UniqueSuffix();
}

// The bytes of a new file reach the disk before it replaces an old one.
void SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened is simply left unsynced; the fsync result is not checked here
  // either.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TFileReplacement::~TFileReplacement() { Discard(); }

bool TFileReplacement::Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string TFileReplacement::Stage(const std::string& target) {
  const std::string existing = StagedPath(target);
  // Keeps one entry per target, matched without regard to case.
  if (!existing.empty()) return existing;
  const std::string folder = ExtractFilePath(target);
  if (!folder.empty() && !DirectoryExists(folder)) ForceFolder(folder);
  // size() is taken before push_back, so it is the new entry's position.
  index_[AnsiLowerCase(target)] = entries_.size();
  entries_.push_back({target, Beside(target, "new")});
  return entries_.back().staged;
}

std::string TFileReplacement::StagedPath(const std::string& target) const {
  const auto it = index_.find(AnsiLowerCase(target));
  return it == index_.end() ? std::string() : entries_[it->second].staged;
}

std::string TFileReplacement::Effective(const std::string& target) const {
  const std::string staged = StagedPath(target);
  return staged.empty() || !FileExists(staged) ? target : staged;
}

void TFileReplacement::Unstage(const std::string& target) {
  const auto it = index_.find(AnsiLowerCase(target));
  if (it == index_.end()) return;
  const std::size_t at = it->second;
  DeleteFile(entries_[at].staged);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  index_.erase(it);
  // Erasing from the vector moves every later entry down one, so each stored position above `at`
  // drops by one. With entries 0, 1 and 2, unstaging 1 makes the old 2 become 1.
  for (auto& [key, position] : index_)
    if (position > at) --position;
}

bool TFileReplacement::SyncStaged() {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> all{true};
  auto sync = [this, &next, &all] {
    // The atomic next++ gives each index to exactly one thread, so no two threads touch the same
    // entry.
    for (std::size_t i; (i = next++) < entries_.size();) {
      TEntry& e = entries_[i];
      const int fd = ::open(FsPath(e.staged).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;  // nothing written there
      e.synced = ::fsync(fd) == 0;
      if (!e.synced) all = false;
      ::close(fd);
    }
  };
  // Several syncs at once: the file system writes their journal together.
  std::vector<std::thread> helpers;
  // Below 16 entries only the calling thread works. Otherwise it is twice the processors, at most
  // 16: with 4 processors, 8 threads (7 helpers plus this one).
  const unsigned threads = entries_.size() < 16 ? 1 : std::min(2 * UsableProcessorCount(), 16u);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(sync);
  sync();
  for (std::thread& t : helpers) t.join();
  return all;
}

bool TFileReplacement::Commit(std::string& error) {
  struct TDone {
    fs::path target;
    fs::path old;  // empty when the target did not exist
  };
  std::vector<TDone> done;
  std::error_code ec;
  auto rollBack = [&] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      std::error_code ignored;
      if (it->old.empty())
        fs::remove(it->target, ignored);
      else
        fs::rename(it->old, it->target, ignored);
    }
  };
  for (const TEntry& e : entries_) {
    // A staged path where nothing was written leaves its target alone.
    if (!FileExists(e.staged)) continue;
    const fs::path staged = FsPath(e.staged);
    const fs::path target = FsPath(e.target);
    if (!e.synced) SyncFile(staged);
    TDone step{target, fs::path()};
    // symlink_status counts a link itself, even a dangling one, as a present target.
    if (fs::exists(fs::symlink_status(target, ec))) {
      step.old = FsPath(Beside(e.target, "old"));
      if (!Rename(target, step.old)) {
        error = e.target;
        // Nothing of this entry has changed yet, so only the earlier steps are undone.
        rollBack();
        Discard();
        return false;
      }
    }
    if (!Rename(staged, target)) {
      if (!step.old.empty()) {
        std::error_code ignored;
        // This entry is not in `done` yet, so its own old file is put back here.
        fs::rename(step.old, target, ignored);
      }
      error = e.target;
      rollBack();
      Discard();
      return false;
    }
    done.push_back(step);
  }
  // The old files go by a few threads at once: freeing a file's blocks
  // mostly waits on the disk.
  std::vector<fs::path> olds;
  for (const TDone& d : done)
    if (!d.old.empty()) olds.push_back(d.old);
  std::atomic<std::size_t> next{0};
  auto remove = [&olds, &next] {
    for (std::size_t i; (i = next++) < olds.size();) {
      std::error_code ignored;
      fs::remove(olds[i], ignored);
    }
  };
  std::vector<std::thread> helpers;
  // Fewer than 64 old files are removed by the calling thread alone; otherwise by up to 8 threads.
  const unsigned threads = olds.size() < 64 ? 1 : std::min(UsableProcessorCount(), 8u);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(remove);
  remove();
  for (std::thread& t : helpers) t.join();
  // Clearing the entries keeps the destructor's Discard from deleting anything.
  entries_.clear();
  index_.clear();
  return true;
}

void TFileReplacement::Discard() {
  // After a failed Commit this removes the staged files that were never renamed.
  for (const TEntry& e : entries_) DeleteFile(e.staged);
  entries_.clear();
  index_.clear();
}
