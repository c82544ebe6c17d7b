#include "project/containers/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"

namespace {

namespace fs = std::filesystem;

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  return std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++counter);
}

// A name beside the target that no project file ever takes.
std::string Beside(const std::string& target, const char* kind) {
  return ExtractFilePath(target) + "." + ExtractFileName(target) + ".vrn-" + kind + "-" + UniqueSuffix();
}

// The bytes of a new file reach the disk before it replaces an old one.
void SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  if (!existing.empty()) return existing;
  const std::string folder = ExtractFilePath(target);
  if (!folder.empty() && !DirectoryExists(folder)) ForceFolder(folder);
  entries_.push_back({target, Beside(target, "new")});
  return entries_.back().staged;
}

std::string TFileReplacement::StagedPath(const std::string& target) const {
  for (const TEntry& e : entries_)
    if (AnsiLowerCase(e.target) == AnsiLowerCase(target)) return e.staged;
  return std::string();
}

std::string TFileReplacement::Effective(const std::string& target) const {
  const std::string staged = StagedPath(target);
  return staged.empty() || !FileExists(staged) ? target : staged;
}

void TFileReplacement::Unstage(const std::string& target) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (AnsiLowerCase(it->target) != AnsiLowerCase(target)) continue;
    DeleteFile(it->staged);
    entries_.erase(it);
    return;
  }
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
    if (!FileExists(e.staged)) continue;
    const fs::path staged = FsPath(e.staged);
    const fs::path target = FsPath(e.target);
    SyncFile(staged);
    TDone step{target, fs::path()};
    if (fs::exists(fs::symlink_status(target, ec))) {
      step.old = FsPath(Beside(e.target, "old"));
      if (!Rename(target, step.old)) {
        error = e.target;
        rollBack();
        Discard();
        return false;
      }
    }
    if (!Rename(staged, target)) {
      if (!step.old.empty()) {
        std::error_code ignored;
        fs::rename(step.old, target, ignored);
      }
      error = e.target;
      rollBack();
      Discard();
      return false;
    }
    done.push_back(step);
  }
  for (const TDone& d : done) {
    if (!d.old.empty()) fs::remove(d.old, ec);
  }
  entries_.clear();
  return true;
}

void TFileReplacement::Discard() {
  for (const TEntry& e : entries_) DeleteFile(e.staged);
  entries_.clear();
}
