#include "services/files/folder_lookup.h"

#include <errno.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

namespace fs = std::filesystem;

namespace {

std::string Folded(const std::string& utf8Name) { return AnsiUpperCase(Utf8ToAnsi(utf8Name)); }

bool EntryExists(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// The first entry of the folder whose folded name is `key`, read from disk.
fs::path ScanFor(const fs::path& dir, const std::string& key) {
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (Folded(entry) == key) return dir.empty() ? fs::path(entry) : dir / entry;
  }
  return {};
}

// File systems whose every change, made by any process of this machine, is
// reported to a watch. Network file systems report only the changes made
// here, user-space ones none that their daemon makes behind the kernel.
bool ChangesAreWatchable(const fs::path& dir) {
  struct statfs sf {};
  if (::statfs(dir.c_str(), &sf) != 0) return false;
  switch (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sf.f_type))) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0xF2F52010:  // f2fs
    case 0x794C7630:  // overlay
    case 0x2FC12FC1:  // zfs
    case 0xCA451A4E:  // bcachefs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0x3434:      // nilfs
    case 0x4D44:      // vfat
    case 0x2011BAB0:  // exfat
    case 0x7366746E:  // ntfs3
    case 0x482B:      // hfs+
      return true;
    default:
      return false;
  }
}

constexpr std::uint32_t kWatchMask = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_ONLYDIR;
constexpr std::size_t kMaxFolders = 64;

struct TFolder {
  int Watch = -1;
  std::uint64_t Used = 0;
  // Folded name -> names on disk that fold to it (usually one).
  std::unordered_map<std::string, std::vector<std::string>> Names;

  void Add(const std::string& name) {
    std::vector<std::string>& v = Names[Folded(name)];
    for (const std::string& n : v)
      if (n == name) return;
    v.push_back(name);
  }
  void Remove(const std::string& name) {
    auto it = Names.find(Folded(name));
    if (it == Names.end()) return;
    std::vector<std::string>& v = it->second;
    for (auto n = v.begin(); n != v.end(); ++n)
      if (*n == name) {
        v.erase(n);
        break;
      }
    if (v.empty()) Names.erase(it);
  }
};

using TFolderId = std::pair<dev_t, ino_t>;

class TLookupCache {
 public:
  ~TLookupCache() {
    if (fd_ >= 0) ::close(fd_);
  }

  fs::path Find(const fs::path& dir, const std::string& name) {
    const std::string key = Folded(name);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (Usable()) {
        // Changes first: a folder removed and another made under its number
        // must not answer with the old names.
        Drain();
        const fs::path folder = dir.empty() ? fs::path(".") : dir;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        TFolder* f = Get({st.st_dev, st.st_ino}, folder);
        if (f) {
          f->Used = ++clock_;
          auto it = f->Names.find(key);
          if (it == f->Names.end()) {
            ++stats_.CacheAnswers;
            return {};
          }
          for (const std::string& n : it->second) {
            fs::path found = dir.empty() ? fs::path(n) : dir / n;
            if (EntryExists(found)) {
              ++stats_.CacheAnswers;
              return found;
            }
          }
          // Names that are not on disk: this list cannot be trusted any more.
          Forget({st.st_dev, st.st_ino});
        }
      }
      ++stats_.Scans;
    }
    return ScanFor(dir, key);
  }

  TFolderLookupStats Stats() {
    std::lock_guard<std::mutex> lock(mutex_);
    TFolderLookupStats s = stats_;
    s.CachedFolders = static_cast<int>(folders_.size());
    return s;
  }

  void SetEnabled(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = on;
    if (!on) ForgetAll();
  }

 private:
  bool Usable() {
    if (!enabled_) return false;
    if (fd_ < 0 && !tried_) {
      tried_ = true;
      fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    return fd_ >= 0;
  }

  // The kept names of the folder, read and watched when new; nullptr when
  // its changes cannot be watched.
  TFolder* Get(const TFolderId& id, const fs::path& folder) {
    auto it = folders_.find(id);
    if (it != folders_.end()) return &it->second;
    if (!ChangesAreWatchable(folder)) return nullptr;
    // The watch comes before the reading, so that nothing made meanwhile is lost.
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), kWatchMask);
    if (wd < 0) return nullptr;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || TFolderId{st.st_dev, st.st_ino} != id || byWatch_.count(wd)) {
      // The path names another folder now; a watch of ours is kept as it is.
      if (!byWatch_.count(wd)) ::inotify_rm_watch(fd_, wd);
      return nullptr;
    }
    if (folders_.size() >= kMaxFolders) EvictOldest();
    TFolder f;
    f.Watch = wd;
    std::error_code ec;
    fs::directory_iterator entries(folder, ec), end;
    for (; !ec && entries != end; entries.increment(ec)) f.Add(entries->path().filename().string());
    if (ec) {
      ::inotify_rm_watch(fd_, wd);
      return nullptr;
    }
    ++stats_.Scans;
    byWatch_[wd] = id;
    return &(folders_[id] = std::move(f));
  }

  void Drain() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        Apply(*e);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  void Apply(const inotify_event& e) {
    if (e.mask & IN_Q_OVERFLOW) {  // notices were lost: nothing kept is sure
      ForgetAll();
      return;
    }
    auto w = byWatch_.find(e.wd);
    if (w == byWatch_.end()) return;
    const TFolderId id = w->second;
    if (e.mask & IN_IGNORED) {  // the watch is gone (folder removed, unmounted)
      byWatch_.erase(w);
      folders_.erase(id);
      return;
    }
    if (e.mask & IN_DELETE_SELF) {
      Forget(id);
      return;
    }
    auto f = folders_.find(id);
    if (f == folders_.end() || e.len == 0) return;
    const std::string name(e.name);
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) f->second.Add(name);
    else if (e.mask & (IN_DELETE | IN_MOVED_FROM)) f->second.Remove(name);
  }

  void Forget(const TFolderId& id) {
    auto f = folders_.find(id);
    if (f == folders_.end()) return;
    ::inotify_rm_watch(fd_, f->second.Watch);
    byWatch_.erase(f->second.Watch);
    folders_.erase(f);
  }

  void ForgetAll() {
    for (auto& [id, f] : folders_)
      if (fd_ >= 0) ::inotify_rm_watch(fd_, f.Watch);
    folders_.clear();
    byWatch_.clear();
  }

  void EvictOldest() {
    auto oldest = folders_.begin();
    for (auto it = folders_.begin(); it != folders_.end(); ++it)
      if (it->second.Used < oldest->second.Used) oldest = it;
    if (oldest != folders_.end()) Forget(oldest->first);
  }

  std::mutex mutex_;
  int fd_ = -1;
  bool tried_ = false;
  bool enabled_ = true;
  std::uint64_t clock_ = 0;
  std::map<TFolderId, TFolder> folders_;
  std::unordered_map<int, TFolderId> byWatch_;
  TFolderLookupStats stats_;
};

// Never destroyed: paths are looked up until the very end of the program.
TLookupCache& Cache() {
  static TLookupCache* cache = new TLookupCache;
  return *cache;
}

}  // namespace

fs::path FindEntryNoCase(const fs::path& dir, const std::string& name) { return Cache().Find(dir, name); }

TFolderLookupStats FolderLookupStats() { return Cache().Stats(); }

void SetFolderLookupCache(bool on) { Cache().SetEnabled(on); }
