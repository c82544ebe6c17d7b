#include "platform/vcl/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/test_support.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// The file names left in the folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the umask for the test and puts the old one back.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }
  // The umask now, read and put back at once.
  static mode_t Current() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }

 private:
  mode_t old_;
};

// A file-size limit makes writes fail part-way, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, handler_);
  }
  bool Ok() const { return ok_; }

 private:
  struct rlimit old_ {};
  sighandler_t handler_;
  bool ok_ = false;
};

}  // namespace

TEST(AtomicFile, ModesFollowTheUmaskWhichStaysAsItWas) {
  TempDir dir;
  UmaskScope mask(027);
  const std::string fresh = dir / "nouveau.txt";
  WriteFileAtomic(fresh, "a");
  EXPECT_EQ(ModeOf(fresh), 0640u) << "a new file gets what a plain open gives";
  EXPECT_EQ(UmaskScope::Current(), 027u);

  // A replaced file keeps its own bits, even fewer than the umask allows.
  ::chmod(fresh.c_str(), 0600);
  WriteFileAtomic(fresh, "b");
  EXPECT_EQ(ModeOf(fresh), 0600u);
  EXPECT_EQ(ReadBytes(fresh), "b");

  // Unless asked not to, as a new document is written.
  TAtomicFile doc;
  ASSERT_TRUE(doc.Open(FsPath(fresh), {.KeepTargetMode = false, .Sync = false}));
  ASSERT_TRUE(doc.Write("c"));
  ASSERT_TRUE(doc.Commit());
  EXPECT_EQ(ModeOf(fresh), 0640u);

  // A copy takes its source's bits.
  const std::string source = dir / "source.sh";
  WriteBytes(source, "#!/bin/sh\n");
  ::chmod(source.c_str(), 0750);
  CopyFileToName(source, dir / "copie.sh");
  EXPECT_EQ(ModeOf(dir / "copie.sh"), 0750u);
  EXPECT_EQ(UmaskScope::Current(), 027u);
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"copie.sh", "nouveau.txt", "source.sh"}));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string path = dir / "a.txt";
  WriteFileAtomic(path, "ancien");
  const std::string big(100000, 'n');
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Ok());
    try {
      WriteFileAtomic(path, big);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier "_a + path);
    }
    TAtomicFile f;
    ASSERT_TRUE(f.Open(FsPath(path)));
    EXPECT_FALSE(f.Write(big));
    EXPECT_FALSE(f.Write("x")) << "a failed file takes nothing more";
    EXPECT_FALSE(f.Commit());
  }
  EXPECT_EQ(ReadBytes(path), "ancien");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"a.txt"});

  // A folder in the way of the rename: nothing is replaced, nothing stays.
  std::filesystem::create_directory(dir / "d.txt");
  EXPECT_THROW(WriteFileAtomic(dir / "d.txt", "x"), EFCreateError);
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.txt", "d.txt"}));
  // No folder to hold the temporary file.
  TAtomicFile none;
  EXPECT_FALSE(none.Open(FsPath(dir / "absent/x.txt")));
  EXPECT_FALSE(none.IsOpen());

  // A file dropped, by Discard or by going out of scope, leaves the target alone.
  {
    TAtomicFile dropped;
    ASSERT_TRUE(dropped.Open(FsPath(path)));
    ASSERT_TRUE(dropped.Write("nouveau"));
    EXPECT_EQ(Entries(dir.Path()).size(), 3u) << "the temporary file lies beside the target";
  }
  TAtomicFile discarded;
  ASSERT_TRUE(discarded.Open(FsPath(path)));
  discarded.Discard();
  EXPECT_FALSE(discarded.Commit());
  EXPECT_EQ(ReadBytes(path), "ancien");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.txt", "d.txt"}));
}

TEST(AtomicFile, ALinkIsWrittenThrough) {
  TempDir dir;
  WriteBytes(dir / "vrai.txt", "ancien");
  std::filesystem::create_symlink(dir / "vrai.txt", dir / "lien.txt");
  WriteFileAtomic(dir / "lien.txt", "nouveau");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "lien.txt"));
  EXPECT_EQ(ReadBytes(dir / "vrai.txt"), "nouveau");
}

namespace {
volatile sig_atomic_t interruptions = 0;
void CountInterruption(int) { interruptions = interruptions + 1; }
}  // namespace

// A signal that interrupts a blocked read or write (no automatic restart)
// makes the call fail with EINTR or move fewer bytes: every byte still goes.
TEST(AtomicFile, TransfersSurviveSignals) {
  struct sigaction act {}, old {};
  act.sa_handler = CountInterruption;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;
  ASSERT_EQ(::sigaction(SIGUSR1, &act, &old), 0);
  const std::string data = [] {
    std::string s(1 << 18, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
  }();
  for (bool writing : {true, false}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    interruptions = 0;
    const pthread_t self = ::pthread_self();
    std::string received;
    // The other end moves the bytes 4 KB at a time, each time after this
    // thread has had the time to block and has been interrupted, and closes
    // its end when done.
    std::thread peer([&] {
      std::vector<char> buf(4096);
      for (std::size_t at = 0;;) {
        ::usleep(1000);
        ::pthread_kill(self, SIGUSR1);
        ::usleep(100);
        const ssize_t n = writing ? ::read(fds[0], buf.data(), buf.size())
                                  : ::write(fds[1], data.data() + at, std::min<std::size_t>(4096, data.size() - at));
        if (n <= 0) break;
        if (writing) received.append(buf.data(), static_cast<std::size_t>(n));
        at += static_cast<std::size_t>(n);
        if (!writing && at == data.size()) break;
      }
      ::close(writing ? fds[0] : fds[1]);
    });
    std::size_t moved = 0;
    if (writing) {
      EXPECT_TRUE(WriteFully(fds[1], data.data(), data.size(), moved));
      ::close(fds[1]);
    } else {
      std::string in(data.size() + 10, '\0');
      EXPECT_TRUE(ReadFully(fds[0], in.data(), in.size(), moved)) << "the end of the data is no error";
      received = in.substr(0, moved);
      ::close(fds[0]);
    }
    peer.join();
    EXPECT_EQ(moved, data.size()) << (writing ? "write" : "read");
    EXPECT_TRUE(received == data) << (writing ? "write" : "read");
    EXPECT_GT(interruptions, 0);
  }
  ::sigaction(SIGUSR1, &old, nullptr);
}

TEST(AtomicFile, PositionedTransfersLeaveThePositionAlone) {
  TempDir dir;
  WriteBytes(dir / "f.bin", "0123456789");
  const int fd = ::open((dir / "f.bin").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  std::size_t done = 0;
  ASSERT_TRUE(WriteFully(fd, "ab", 2, done, 4));
  char buf[8] = {};
  ASSERT_TRUE(ReadFully(fd, buf, 8, done, 6));
  EXPECT_EQ(std::string(buf, done), "6789") << "fewer at the end of the file";
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
  ASSERT_TRUE(ReadFully(fd, buf, 3, done));
  EXPECT_EQ(std::string(buf, done), "012");
  ::close(fd);
  EXPECT_EQ(ReadBytes(dir / "f.bin"), "0123ab6789");
}
