#include "platform/vcl/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

namespace fs = std::filesystem;

namespace {
// One loop for reads and writes: `call` moves at most `left` bytes at `at`
// (or at the file position) and answers what the system call answered.
template <typename Call>
bool Transfer(std::size_t size, std::size_t& done, bool stopAtZero, Call call) {
  done = 0;
  while (done < size) {
    const ssize_t n = call(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return stopAtZero;  // a read at the end of the file; a write that moves nothing fails
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::atomic<std::uint64_t> syncCount{0};

// Six letters or digits, as mkstemp puts in place of "XXXXXX".
std::string UniqueSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string s(6, ' ');
  for (char& c : s) c = kChars[random() % (sizeof kChars - 1)];
  return s;
}
}  // namespace

std::uint64_t AtomicFileSyncCount() { return syncCount.load(); }

bool ReadFully(int fd, void* data, std::size_t size, std::size_t& done, std::int64_t at) {
  char* p = static_cast<char*>(data);
  return Transfer(size, done, true, [&](std::size_t from) {
    return at >= 0 ? ::pread(fd, p + from, size - from, static_cast<off_t>(at + static_cast<std::int64_t>(from)))
                   : ::read(fd, p + from, size - from);
  });
}

bool WriteFully(int fd, const void* data, std::size_t size, std::size_t& done, std::int64_t at) {
  const char* p = static_cast<const char*>(data);
  return Transfer(size, done, false, [&](std::size_t from) {
    return at >= 0 ? ::pwrite(fd, p + from, size - from, static_cast<off_t>(at + static_cast<std::int64_t>(from)))
                   : ::write(fd, p + from, size - from);
  });
}

TAtomicFile::~TAtomicFile() { Discard(); }

bool TAtomicFile::Open(const fs::path& target, TAtomicFileOptions options) {
  Discard();
  target_ = target;
  std::error_code ec;
  if (fs::is_symlink(target_, ec)) {
    fs::path resolved = fs::canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  const fs::path dir = target_.parent_path();
  const std::string stem = (dir.empty() ? std::string() : dir.string() + "/") + "." + target_.filename().string() + ".tmp-";
  // Created as a plain open creates a file, so the umask and the folder's
  // default rights apply without the umask being read or changed.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = stem + UniqueSuffix();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  options_ = options;
  failed_ = false;
  explicitMode_ = false;
  return true;
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  std::size_t done = 0;
  if (!WriteFully(fd_, bytes.data(), bytes.size(), done)) failed_ = true;
  return !failed_;
}

void TAtomicFile::SetMode(mode_t mode) {
  mode_ = mode;
  explicitMode_ = true;
}

bool TAtomicFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  if (ok) {
    struct stat st {};
    if (explicitMode_) ::fchmod(fd_, mode_);
    else if (options_.KeepTargetMode && ::stat(target_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    if (options_.Sync) {
      ok = ::fsync(fd_) == 0;
      ++syncCount;
    }
    else if (options_.StartWriting) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

void TAtomicFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  temp_.clear();
}
