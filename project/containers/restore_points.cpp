#include "project/containers/restore_points.h"

#include <zlib.h>

#include <QTemporaryDir>

#include <filesystem>
#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <memory>
#include <vector>

#include "platform/vcl/atomic_file.h"
#include "platform/vcl/ordered_jobs.h"
#include "platform/vcl/sysutils.h"

#include "platform/storage/compound_file.h"
#include "platform/zip/zip_archive.h"
#include "project/containers/file_replacement.h"
#include "services/files/path_safety.h"
#include "project/containers/kask_storage.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"

namespace {

TRestorePointLinks*& Installed() {
  static TRestorePointLinks* links = nullptr;
  return links;
}

constexpr std::size_t kMaxStoredName = 20;
constexpr std::size_t kMaxElementChars = 31;
constexpr const char* kPointFolder = "RESTAURATION.VRN/";

std::string Lower(std::string_view s) { return AnsiLowerCase(s); }

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

// A name the compound file takes as a stream name and that restores as a
// plain file name.
bool PlainElementName(std::string_view name) {
  if (name.empty() || name.size() > kMaxElementChars) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '!') return false;
  }
  return name != "." && name != "..";
}

// One file of the project as a point stores it.
struct TStoredFile {
  std::string path;        // on disk
  std::string stored;      // stream name after "PRJ\"
  std::string longValue;   // LongListe value when stored under another name
  std::string subPath;     // for tables in a sub-folder of DATABASE.VRN: "sub\name.csv"
  std::string bytes;       // set for files made in memory (the configuration)
  bool inMemory = false;
  std::string step;        // what the progress shows while it is stored; '' for "Archiver " + its name
};

// The extension a short name keeps: a reduced data archive is still a data
// archive (".dat.lite" stored as ".dat").
std::string StoredExtension(const std::string& path) {
  if (EndsWithNoCase(path, ".dat.lite")) return ".dat";
  return ExtractFileExt(path);
}

// Names the files: their own name when short and plain, otherwise "f", a
// counter unique in the point and the extension, the pair going to LongListe.
void AssignStoredNames(std::vector<TStoredFile>& files) {
  std::vector<std::string> used;
  auto taken = [&used](const std::string& name) {
    const std::string low = Lower(name);
    for (const std::string& u : used)
      if (u == low) return true;
    return false;
  };
  std::vector<bool> isLong(files.size(), false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = ExtractFileName(files[i].path);
    if (files[i].subPath.empty() && name.size() <= kMaxStoredName && PlainElementName(name) && !taken(name)) {
      files[i].stored = name;
      used.push_back(Lower(name));
    } else {
      isLong[i] = true;
    }
  }
  int counter = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!isLong[i]) continue;
    const std::string ext = StoredExtension(files[i].path);
    std::string candidate;
    do {
      candidate = "f" + std::to_string(++counter) + ext;
      if (!PlainElementName(candidate)) candidate = "f" + std::to_string(counter);
    } while (taken(candidate));
    used.push_back(Lower(candidate));
    files[i].stored = candidate;
    files[i].longValue = files[i].subPath.empty() ? ExtractFileName(files[i].path) : files[i].subPath;
  }
}

// The style-sheet paths of section "CSS" (values, or keys without value) in
// key order.
std::vector<std::string> SheetValues(TIniFile32& cfg) {
  TStringList lines;
  cfg.ReadSectionValues("CSS", lines);
  std::vector<std::string> values;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string key, value;
    if (!SplitAtChar(lines[i], '=', key, value)) value = key;
    value = Trim(value);
    if (!value.empty()) values.push_back(value);
  }
  return values;
}

bool IsAbsolute(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

// The configuration as a point stores it: section "CSS" holding the sheets'
// file names only, "c0", "c1", ... in order. The live file is not touched.
std::string ConfigForPoint(TIniFile32& cfg, const std::vector<std::string>& sheets) {
  // A section already in that form is kept where it is: the point then holds
  // the configuration byte for byte.
  TStringList lines;
  cfg.ReadSectionValues("CSS", lines);
  bool inForm = lines.Count() == static_cast<int>(sheets.size());
  for (std::size_t i = 0; inForm && i < sheets.size(); ++i)
    inForm = lines[static_cast<int>(i)] == "c" + std::to_string(i) + "=" + ExtractFileName(sheets[i]);
  if (inForm) return cfg.GetText();
  TIniFile32 copy("");
  copy.AutoSave = false;
  copy.Lines.SetText(cfg.GetText());
  if (!sheets.empty()) {
    copy.EraseSection("CSS");
    for (std::size_t i = 0; i < sheets.size(); ++i)
      copy.WriteString("CSS", "c" + std::to_string(i), ExtractFileName(sheets[i]));
  }
  return copy.GetText();
}

std::uint32_t Crc(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const uInt n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  return static_cast<std::uint32_t>(crc);
}

// The threads that compress or inflate the files of a point side by side:
// no more than the processors the process may run on, nor than are useful
// for work that mostly waits on the disk.
unsigned PointWorkers() { return std::clamp(UsableProcessorCount(), 1u, 8u); }

// One zlib stream of the bytes at level 9, made in one piece.
std::string Deflate9Whole(const std::string& in) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) throw ECompressionError(MsgRestorePointNotMade());
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
  std::size_t at = 0;
  int rc = Z_OK;
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), 1u << 30));
  while (rc != Z_STREAM_END) {
    if (z.avail_in == 0 && at < in.size()) {
      const std::size_t slice = std::min<std::size_t>(in.size() - at, 1u << 30);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + at));
      z.avail_in = static_cast<uInt>(slice);
      at += slice;
    }
    if (z.avail_out == 0) {
      const std::size_t used = static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - out.data());
      if (used == out.size()) out.resize(out.size() + (1u << 20));
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - used, 1u << 30));
    }
    rc = deflate(&z, at == in.size() ? Z_FINISH : Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&z);
      throw ECompressionError(MsgRestorePointNotMade());
    }
  }
  out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - out.data()));
  deflateEnd(&z);
  return out;
}

// A slice of a large file deflated alone (raw deflate, the 32 KB before it
// as the dictionary), ending byte-aligned so that the slices join into one
// stream; the last ends the stream.
std::string DeflateSlice(const std::string& in, std::size_t from, std::size_t to, bool last) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ECompressionError(MsgRestorePointNotMade());
  const std::size_t window = std::min<std::size_t>(from, 32768);
  if (window > 0)
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(in.data() + from - window), static_cast<uInt>(window));
  std::string out(deflateBound(&z, static_cast<uLong>(to - from)) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + from));
  z.avail_in = static_cast<uInt>(to - from);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = last ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  if (!done) throw ECompressionError(MsgRestorePointNotMade());
  return out;
}

// The zlib stream of the bytes at level 9, as every stored item is made
// (header 78 DA, the Adler-32 of the bytes at the end). A large file is cut
// into slices deflated side by side and joined into that one stream.
std::string Deflate9(const std::string& in) {
  constexpr std::size_t kSlice = std::size_t{4} << 20;
  if (in.size() <= 2 * kSlice) return Deflate9Whole(in);
  const std::size_t count = (in.size() + kSlice - 1) / kSlice;
  std::vector<std::string> slices(count);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) {
      try {
        slices[i] = DeflateSlice(in, i * kSlice, std::min(in.size(), (i + 1) * kSlice), i + 1 == count);
      } catch (...) {
        std::lock_guard<std::mutex> hold(failureLock);
        failure = std::current_exception();
      }
    }
  };
  const unsigned workers = std::min<unsigned>(PointWorkers(), static_cast<unsigned>(count));
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  std::size_t total = 6;
  for (const std::string& slice : slices) total += slice.size();
  std::string out;
  out.reserve(total);
  out += '\x78';
  out += '\xDA';
  for (const std::string& slice : slices) out += slice;
  uLong adler = adler32(0L, Z_NULL, 0);
  for (std::size_t at = 0; at < in.size(); at += kSlice)
    adler = adler32(adler, reinterpret_cast<const Bytef*>(in.data() + at),
                    static_cast<uInt>(std::min(kSlice, in.size() - at)));
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

// A zlib stream inflated as its bytes come, a slice at a time, its checksum
// checked at its end; the output goes to a sink in slices. One inflater serves
// stream after stream (Begin), keeping its state and output buffer.
class TStreamInflater {
 public:
  TStreamInflater() = default;
  ~TStreamInflater() {
    if (ready_) inflateEnd(&z_);
  }
  TStreamInflater(const TStreamInflater&) = delete;
  TStreamInflater& operator=(const TStreamInflater&) = delete;

  // A new stream that may give at most `limit` bytes; false when zlib
  // cannot start.
  bool Begin(std::int64_t limit) {
    if (!ready_) {
      z_ = z_stream{};
      if (inflateInit(&z_) != Z_OK) return false;
      ready_ = true;
      buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
    } else if (inflateReset(&z_) != Z_OK) {
      return false;
    }
    limit_ = limit;
    total_ = 0;
    ended_ = false;
    sound_ = true;
    return true;
  }
  // The next bytes of the stream; false once it is damaged, gives more than
  // the limit or the sink refused. Bytes after the stream's end are ignored.
  template <typename Sink>
  bool Feed(const char* data, std::size_t size, Sink&& sink) {
    while (sound_ && !ended_ && size > 0) {
      const std::size_t slice = std::min<std::size_t>(size, 1u << 30);
      z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
      z_.avail_in = static_cast<uInt>(slice);
      do {
        z_.next_out = reinterpret_cast<Bytef*>(buffer_.get());
        z_.avail_out = static_cast<uInt>(kBuffer);
        const int rc = inflate(&z_, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
          ended_ = true;
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
          sound_ = false;
          return false;
        }
        const std::size_t produced = kBuffer - z_.avail_out;
        total_ += static_cast<std::int64_t>(produced);
        if (total_ > limit_ || (produced > 0 && !sink(buffer_.get(), produced))) {
          sound_ = false;
          return false;
        }
        if (rc == Z_BUF_ERROR && produced == 0) break;  // no progress: more input is needed
      } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
      data += slice;
      size -= slice;
    }
    return sound_;
  }
  // The stream ended with its end mark and its checksum held.
  bool Ended() const { return sound_ && ended_; }
  std::int64_t Total() const { return total_; }

 private:
  static constexpr std::size_t kBuffer = std::size_t{1} << 18;
  z_stream z_{};
  bool ready_ = false;
  std::unique_ptr<char[]> buffer_;
  std::int64_t limit_ = 0;
  std::int64_t total_ = 0;
  bool ended_ = false;
  bool sound_ = true;
};

// Inflates a whole zlib stream (its checksum checked) and hands the output to
// `sink` in slices; false for a damaged or incomplete stream, or one that
// gives more than `limit` bytes.
template <typename Sink>
bool InflateTo(const std::string& packed, std::int64_t limit, Sink&& sink) {
  TStreamInflater z;
  return z.Begin(limit) && z.Feed(packed.data(), packed.size(), sink) && z.Ended();
}

// The data archive with only its "data/" and "lang/" entries (histories and
// profiles left out), as the bytes of a zip archive; false when there is no
// data archive. Worked on in a private temporary folder. Raises for a data
// archive that cannot be read.
bool ReducedDataArchive(const std::string& dataFile, std::string& bytes) {
  if (!FileExists(dataFile)) return false;
  QTemporaryDir work;
  if (!work.isValid()) throw ERestorePointError(MsgRestorePointNotMade());
  const std::string copy = AnsiPath(std::filesystem::path(work.path().toStdString()) / "reduit.zip");
  if (!CopyFileForced(dataFile, copy)) throw ERestorePointError(MsgRestorePointNotMade() + dataFile);
  TZipArchive zip;
  zip.Open(copy);
  zip.DeleteMatching([](const std::string& name, int) {
    return name.rfind("data/", 0) != 0 && name.rfind("lang/", 0) != 0;
  });
  const bool empty = zip.Count() == 0;
  zip.Close();
  // An archive left without entries is the bare end record of an empty zip.
  bytes = empty || !FileExists(copy) ? std::string("PK\x05\x06", 4) + std::string(18, '\0') : ReadFileBytes(copy);
  return true;
}

void SetReadOnly(const std::string& path, bool readOnly) {
  std::error_code ec;
  const auto p = FsPath(path);
  if (!std::filesystem::exists(p, ec)) return;
  const auto writable =
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write;
  if (readOnly)
    std::filesystem::permissions(p, writable, std::filesystem::perm_options::remove, ec);
  else
    std::filesystem::permissions(p, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
}

// The point files of the folder (".rst" names; temporary files of writers
// left behind by a crash, which begin with ".", are not points), sorted by
// name: oldest first.
void ListPointFilesIn(const std::string& pointFolder, TStringList& files) {
  TStringList found;
  SearchFiles(pointFolder, ".rst", found);
  for (int i = 0; i < found.Count(); ++i) {
    const std::string name = ExtractFileName(found[i]);
    if (!name.empty() && name[0] != '.' && EndsWithNoCase(name, ".rst")) files.Add(found[i]);
  }
  files.Sort();
}

}  // namespace

TRestorePointLinks& RestorePointLinks() {
  static TRestorePointLinks fallback;
  return Installed() != nullptr ? *Installed() : fallback;
}

void SetRestorePointLinks(TRestorePointLinks* links) { Installed() = links; }

void ListRestorePointFiles(const std::string& pointFolder, TStringList& files) {
  ListPointFilesIn(IncludeTrailingPathDelimiter(pointFolder), files);
}

bool IsProtectedRestorePoint(const std::string& name) {
  return ChangeFileExt(ExtractFileName(name), "").find('!') != std::string::npos;
}

std::string NewRestorePointPath(const std::string& projectFolder, const std::string& stamp, bool isProtected) {
  const std::string folder = IncludeTrailingPathDelimiter(projectFolder) + kPointFolder;
  const std::string mark = isProtected ? "!" : "";
  auto free = [&folder](const std::string& name) {
    return !FileExists(folder + name + ".rst") && !FileExists(folder + name + "!.rst");
  };
  if (free(stamp)) return folder + stamp + mark + ".rst";
  for (int n = 1;; ++n) {
    std::string suffix = std::to_string(n);
    while (suffix.size() < 3) suffix = "0" + suffix;
    if (free(stamp + "_" + suffix)) return folder + stamp + "_" + suffix + mark + ".rst";
  }
}

std::string MakeRestorePoint(const std::string& projectFile, const std::string& comment) {
  return CreateRestorePoint(projectFile, comment, false);
}

std::string CreateRestorePoint(const std::string& projectFile, const std::string& comment, bool withData,
                               std::string* error) {
  return WriteProjectPoint(projectFile, comment, withData, error, nullptr);
}

std::string WriteProjectPoint(const std::string& projectFile, const std::string& comment, bool withData,
                              std::string* error, const TPointExtras* extras) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return std::string();
  };
  if (projectFile.empty()) return fail(MsgRestorePointNotMade());
  const std::string file = ExpandFileName(projectFile);
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");
  TRestorePointLinks& links = RestorePointLinks();

  std::vector<TStoredFile> files;
  files.push_back({base + ".HDT"});
  files.back().step = "Archiver *.hdt";
  files.push_back({file});
  files.back().step = "Archiver *.tbx";

  // The configuration: the open one, else its file read as it is on disk.
  TIniFile32* cfg = links.ConfigIni(file);
  std::unique_ptr<TIniFile32> fromDisk;
  const std::string cfgFile = base + ".cfg";
  if (cfg == nullptr && FileExists(cfgFile)) {
    try {
      fromDisk = std::make_unique<TIniFile32>(cfgFile);
      fromDisk->AutoSave = false;
      cfg = fromDisk.get();
    } catch (const std::exception&) {
      cfg = nullptr;
    }
  }
  if (cfg != nullptr) {
    const std::string tables = folder + "DATABASE.VRN/";
    TStringList csv;
    if (DirectoryExists(tables)) SearchFiles(tables, ".csv", csv);
    csv.Sort();
    for (int i = 0; i < csv.Count(); ++i) {
      TStoredFile table{csv[i]};
      const std::string relative = csv[i].substr(std::min(csv[i].size(), tables.size()));
      // Tables of a sub-folder keep it: their name goes with its folder.
      if (csv[i].compare(0, tables.size(), tables) == 0 && relative.find('/') != std::string::npos) {
        table.subPath = relative;
        for (char& c : table.subPath)
          if (c == '/') c = '\\';
      }
      table.step = "Archiver *.csv";
      files.push_back(table);
    }
    const std::vector<std::string> sheets = SheetValues(*cfg);
    for (const std::string& sheet : sheets) {
      files.push_back({IsAbsolute(sheet) ? NormalizeSeparators(sheet) : folder + NormalizeSeparators(sheet)});
      files.back().step = "Archiver *.css";
    }
    TStoredFile config{cfgFile};
    config.bytes = ConfigForPoint(*cfg, sheets);
    config.inMemory = true;
    config.step = "Archiver *.cfg";
    files.push_back(config);
  }
  std::vector<TStoredFile> data;
  if (withData) {
    const std::string dataFile = base + ".dat";
    try {
      links.FlushDataArchive(dataFile);
    } catch (const std::exception&) {
      // The file keeps what was last written; that is what the point holds.
    }
    if (extras != nullptr && extras->ReducedData) {
      // Made in memory: no reduced copy is ever left beside the project.
      TStoredFile reduced{dataFile + ".lite"};
      reduced.step = "Supression historique";
      try {
        reduced.inMemory = ReducedDataArchive(dataFile, reduced.bytes);
      } catch (const std::exception& e) {
        return fail(MsgRestorePointNotMade() + e.what());
      }
      data.push_back(reduced);
    } else {
      data.push_back({dataFile});
      data.back().step = "Archiver historique";
    }
  }
  // A point keeps its data archive before the other files; an archive
  // stores it after them.
  if (extras == nullptr) files.insert(files.end(), data.begin(), data.end());
  const char* const ownSteps[] = {"Archiver *.rvr", "Archiver *.ini", "Archiver mots clefs", "Archiver s\xE9quences"};
  const char* const ownExtensions[] = {".rvr", ".INI", ".KEY", ".BRO"};
  for (int i = 0; i < 4; ++i) {
    files.push_back({base + ownExtensions[i]});
    files.back().step = ownSteps[i];
  }
  if (extras != nullptr) files.insert(files.end(), data.begin(), data.end());
  if (extras != nullptr)
    for (const std::string& external : extras->ExternalFiles) files.push_back({external});
  AssignStoredNames(files);

  const bool isProtected = extras == nullptr && comment.find('!') != std::string::npos;
  const std::string stamp = FormatDateTime("yyyy-mm-dd hh-nn-ss", Now());
  // An archive is made beside its place and put there only when it is whole.
  TFileReplacement replacement;
  const std::string point =
      extras != nullptr ? replacement.Stage(extras->Target) : NewRestorePointPath(folder, stamp, isProtected);

  struct TCheck {
    std::string stream;
    std::size_t size;
    std::uint32_t crc;
  };
  struct TPacked {
    bool present = false;  // a file that is missing or cannot be read gets no stream
    std::string packed;
    std::size_t size = 0;
    std::uint32_t crc = 0;
  };
  std::vector<TCheck> checks;
  std::string names, longNames;
  for (const TStoredFile& f : files) {
    names += f.stored + "\r\n";
    if (!f.longValue.empty()) longNames += f.stored + "=" + f.longValue + "\r\n";
  }
  const unsigned workers = PointWorkers();
  try {
    TkaskStorage storage;
    storage.CreateFile(point);
    // The files are read and compressed by a few threads, a few files ahead
    // of the one being stored, and stored in their order.
    TOrderedJobs<TPacked> jobs(files.size(), workers, 2 * std::size_t{workers}, [&files](std::size_t i, unsigned) {
      TPacked p;
      TStoredFile& f = files[i];
      std::string bytes;
      if (f.inMemory) {
        bytes = std::move(f.bytes);
      } else {
        if (!FileExists(f.path)) return p;
        try {
          bytes = ReadFileBytes(f.path);
        } catch (const std::exception&) {
          return p;  // a file that cannot be read is left out, as a missing one
        }
      }
      p.present = true;
      p.size = bytes.size();
      p.crc = Crc(bytes);
      p.packed = Deflate9(bytes);
      return p;
    });
    const bool told = extras != nullptr && extras->Progress;
    int stored = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      TPacked p = jobs.Take(i);
      if (!p.present) continue;
      const TStoredFile& f = files[i];
      if (told)
        extras->Progress(f.step.empty() ? "Archiver " + ExtractFileName(f.path) : f.step, stored,
                         static_cast<int>(files.size()));
      const std::string stream = "PRJ\\" + f.stored;
      checks.push_back({stream, p.size, p.crc});
      if (!storage.WritePackedStream(stream, std::move(p.packed)))
        throw ERestorePointError(MsgRestorePointNotMade() + point);
      ++stored;
    }
    const std::string stampText = FormatDateTime("dd/mm/yyyy hh:nn:ss", Now());
    std::string plainComment;
    for (const char c : comment)
      if (c != '!') plainComment += c;
    storage.WriteText("LongListe", longNames);
    storage.WriteText("Liste", names);
    storage.WriteText("commentaires", extras != nullptr ? comment : stampText + " - " + plainComment);
    if (extras != nullptr) storage.WriteText("PRJ\\ini.txt", extras->IniText);
    if (!storage.Commit()) throw ERestorePointError(MsgRestorePointNotMade() + point);
  } catch (const std::exception& e) {
    DeleteFile(point);
    return fail(MsgRestorePointNotMade() + e.what());
  }

  // Read back: every stream must give the bytes that were stored. Each
  // thread reads the point in place with a reader of its own.
  bool sound = true;
  try {
    struct TWorker {
      TkaskReader reader;
      TStreamInflater inflater;
      bool opened = false;
    };
    std::vector<std::unique_ptr<TWorker>> state(workers);
    TOrderedJobs<bool> reads(checks.size(), workers, 2 * std::size_t{workers}, [&](std::size_t i, unsigned w) {
      if (!state[w]) {
        state[w] = std::make_unique<TWorker>();
        state[w]->opened = state[w]->reader.Open(point);
      }
      TWorker& me = *state[w];
      const TCheck& c = checks[i];
      if (!me.opened || !me.inflater.Begin(static_cast<std::int64_t>(c.size))) return false;
      uLong crc = crc32(0L, Z_NULL, 0);
      auto count = [&crc](const char* data, std::size_t n) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        return true;
      };
      const bool read = me.reader.ReadPacked(c.stream, [&](const char* data, std::size_t n) {
        return me.inflater.Feed(data, n, count);
      });
      return read && me.inflater.Ended() && static_cast<std::size_t>(me.inflater.Total()) == c.size &&
             static_cast<std::uint32_t>(crc) == c.crc;
    });
    for (std::size_t i = 0; i < checks.size() && sound; ++i) sound = reads.Take(i);
    reads.Stop();
    if (sound) {
      TkaskReader reader;
      TStringList listed;
      listed.SetText(names);
      sound = reader.Open(point) && reader.ReadText("Liste") == listed.Text();
    }
  } catch (const std::exception&) {
    sound = false;
  }
  if (!sound) {
    DeleteFile(point);
    return fail(MsgRestorePointNotVerified());
  }
  if (isProtected) SetReadOnly(point, true);
  if (extras != nullptr) {
    std::string failed;
    if (!replacement.Commit(failed)) return fail(MsgRestorePointNotMade() + failed);
    return extras->Target;
  }
  return point;
}

void PruneRestorePoints(const std::string& projectFolder, int maximum) {
  if (projectFolder.empty()) return;
  TStringList files;
  ListPointFilesIn(IncludeTrailingPathDelimiter(projectFolder) + kPointFolder, files);
  int i = 0;
  while (files.Count() - i > maximum && i < files.Count()) {
    // Protection is read from the point's own name, never from its folders.
    if (IsProtectedRestorePoint(files[i])) {
      ++i;
    } else {
      DeleteFile(files[i]);
      files.Delete(i);
    }
  }
}

std::string SetRestorePointProtected(const std::string& pointFolder, const std::string& name, bool isProtected) {
  const std::string folder = IncludeTrailingPathDelimiter(pointFolder);
  std::string newName = name;
  if (isProtected) {
    if (IsProtectedRestorePoint(name)) return name;
    newName += "!";
  } else {
    const std::size_t mark = newName.rfind('!');
    if (mark == std::string::npos) return name;
    newName.erase(mark, 1);
  }
  const std::string from = folder + name + ".rst";
  const std::string to = folder + newName + ".rst";
  if (!FileExists(from) || FileExists(to)) return std::string();
  if (!RenameFile(from, to)) return std::string();
  SetReadOnly(to, isProtected);
  return newName;
}

namespace {

// A file name as a restore may write it: one plain name, never a path.
bool SafeBaseName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

// A table's name under "DATABASE.VRN": a plain name or plain names joined by
// separators, never leaving the folder.
bool SafeTablePath(const std::string& path, std::string& normal) {
  normal.clear();
  if (path.empty() || IsAbsolute(path) || path.find(':') != std::string::npos) return false;
  std::string part;
  std::string joined;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool end = i == path.size() || path[i] == '/' || path[i] == '\\';
    if (!end) {
      part += path[i];
      continue;
    }
    if (part.empty() || part == "." || part == "..") return false;
    joined += (joined.empty() ? "" : "/") + part;
    part.clear();
  }
  normal = joined;
  return true;
}

// Where a stored file goes back, by its final extension; '' for a file that
// is skipped or whose name is not safe to write.
std::string RestoreTarget(const std::string& folder, const std::string& base, const std::string& projectFile,
                          const std::string& name) {
  const std::string ext = Lower(ExtractFileExt(name));
  if (ext == ".csv") {
    std::string relative;
    return SafeTablePath(name, relative) ? folder + "DATABASE.VRN/" + relative : std::string();
  }
  if (!SafeBaseName(name)) return std::string();
  const std::string low = Lower(name);
  if (ext == ".css") return low.find("menutheme") != std::string::npos ? folder + "SCRIPT/" + name : folder + name;
  if (ext == ".cfg") return base + ".cfg";
  if (ext == ".spr" || ext == ".mnu" || ext == ".js" || ext == ".lst") {
    // The program's own scripts are not replaced by a project's copies.
    if (!WorkFolder().empty() && FileExists(WorkFolder() + "SYSTEM.VRN/SCRIPT/" + name)) return std::string();
    return folder + "SCRIPT/" + name;
  }
  if (ext == ".moj") return folder + "MODELES.VRN/" + name;
  if (ext == ".map" || ext == ".imp" || ext == ".bmp" || ext == ".png" || ext == ".wmf" || ext == ".emf" ||
      ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
    return folder + "IMAGES.VRN/" + name;
  if (ext == ".tbx") return projectFile;
  if (ext == ".hdt") return base + ".HDT";
  if (ext == ".dat") return base + ".dat";
  if (ext == ".key") return base + ".KEY";
  if (ext == ".bro") return base + ".BRO";
  if (ext == ".rvr") return base + ".rvr";
  if (ext == ".ini") return base + ".INI";
  return folder + name;
}

// The restored configuration names its sheets' media by file name only; an
// extracted archive also lists them again in "CSS" in that order.
std::string ConfigAfterRestore(const std::string& bytes, bool rebuildSheets) {
  TIniFile32 cfg("");
  cfg.AutoSave = false;
  cfg.Lines.SetText(bytes);
  TStringList lines;
  cfg.ReadSectionValues("CSS.media", lines);
  if (lines.Count() == 0) return bytes;
  cfg.EraseSection("CSS.media");
  if (rebuildSheets) cfg.EraseSection("CSS");
  for (int i = 0; i < lines.Count(); ++i) {
    std::string key, value;
    SplitAtChar(lines[i], '=', key, value);
    const std::string name = ExtractFileName(NormalizeSeparators(key));
    cfg.WriteString("CSS.media", name, value);
    if (rebuildSheets) cfg.WriteString("CSS", "c" + std::to_string(i), name);
  }
  return cfg.GetText();
}

}  // namespace

void RestoreProject(const std::string& projectFile, const std::string& pointFile) {
  RestoreProject(projectFile, pointFile, TRestoreOptions());
}

void RestoreProject(const std::string& projectFile, const std::string& pointFile, const TRestoreOptions& options) {
  const std::string file = ExpandFileName(projectFile);
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");

  // The point is read in place: only its lists are held; each file is
  // inflated from the point straight into its new file.
  TkaskReader storage;
  if (!FileExists(pointFile) || !storage.Open(pointFile))
    throw ERestorePointError(MsgRestorePointUnreadable() + pointFile);
  // All the streams together write at most what the point's size allows,
  // and never more than the disk can take.
  const TExtractionBounds& bounds = options.Bounds;
  const std::int64_t pointSize = std::max<std::int64_t>(0, GetFileSizeOf(pointFile));
  std::int64_t totalLimit = bounds.StreamLimit;
  if (pointSize > 0 && pointSize <= std::numeric_limits<std::int64_t>::max() / std::max<std::int64_t>(1, bounds.Ratio))
    totalLimit = std::max(totalLimit, pointSize * bounds.Ratio);
  if (const std::int64_t free = FreeDiskSpace(folder); free > 0) totalLimit = std::min(totalLimit, free);
  std::atomic<std::int64_t> written{0};
  // A stream may give what its stored bytes read so far allow.
  const auto streamAllows = [&bounds](std::int64_t packed, std::int64_t total) {
    const std::int64_t byRatio = packed > bounds.StreamLimit / std::max<std::int64_t>(1, bounds.Ratio)
                                     ? bounds.StreamLimit
                                     : packed * bounds.Ratio;
    return total <= std::min(bounds.StreamLimit, std::max(bounds.Allowance, byRatio));
  };

  TFileReplacement replacement;
  bool dataReplaced = false;
  enum class TInflated { Absent, Written, Empty, Damaged, Unwritable, TooLarge };
  struct TEntry {
    std::string stored;  // the listed name
    std::string target;  // '' for an entry that writes no file
    std::string staged;  // where a file inflated by a worker is written
  };
  std::vector<TEntry> entries;
  try {
    TStringList longNames, names;
    longNames.SetText(storage.ReadText("LongListe"));
    names.SetText(storage.ReadText("Liste"));
    // The first long name given for a stored name holds.
    std::unordered_map<std::string, std::string> longName;
    for (int k = 0; k < longNames.Count(); ++k) {
      std::string key, value;
      if (SplitAtChar(longNames[k], '=', key, value)) longName.emplace(Lower(Trim(key)), Trim(value));
    }
    for (int i = 0; i < names.Count(); ++i) {
      TEntry entry;
      entry.stored = Trim(names[i]);
      entries.push_back(entry);
      if (entry.stored.empty()) continue;
      std::string name = entry.stored;
      const auto known = longName.find(Lower(name));
      if (known != longName.end())
        name = known->second;
      else if (options.LowerCaseNames)
        name = Lower(name);
      // A reduced data archive comes back as the project's data archive.
      if (EndsWithNoCase(name, ".dat.lite")) name = ChangeFileExt(name, "");
      const std::string target = RestoreTarget(folder, base, file, name);
      if (target.empty() || !PathStaysInside(folder, target)) continue;
      entries.back().target = target;
    }
  } catch (const std::exception&) {
    throw ERestorePointError(MsgRestorePointDamaged() + pointFile);
  }

  // The configuration is rebuilt on this thread, the other files are
  // inflated by a few threads with a reader of the point each, a few files
  // ahead of the one whose progress is shown.
  std::vector<std::size_t> inflated;  // entries whose file a worker writes
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TEntry& e = entries[i];
    if (e.target.empty() || Lower(ExtractFileExt(e.target)) == ".cfg") continue;
    e.staged = replacement.Stage(e.target);
    inflated.push_back(i);
  }
  struct TWorker {
    TkaskReader reader;
    TStreamInflater inflater;
    bool opened = false;
  };
  const unsigned workers = PointWorkers();
  std::vector<std::unique_ptr<TWorker>> state(workers);
  TOrderedJobs<TInflated> jobs(inflated.size(), workers, 4 * std::size_t{workers}, [&](std::size_t j, unsigned w) {
    if (!state[w]) {
      state[w] = std::make_unique<TWorker>();
      state[w]->opened = state[w]->reader.Open(pointFile);
    }
    TWorker& me = *state[w];
    const TEntry& e = entries[inflated[j]];
    const std::string stream = "PRJ\\" + e.stored;
    if (!me.opened) return TInflated::Damaged;
    // The bytes reach the disk with the others before any file is replaced.
    TAtomicFile out;
    TAtomicFileOptions writing;
    writing.Sync = false;
    writing.StartWriting = true;
    if (!out.Open(FsPath(e.staged), writing)) return TInflated::Unwritable;
    // The bounds are the sink's to enforce, so that going past them reads as a refusal.
    if (!me.inflater.Begin(std::numeric_limits<std::int64_t>::max())) return TInflated::Damaged;
    bool unwritable = false, tooLarge = false;
    std::size_t packed = 0;
    std::int64_t plainTotal = 0;
    const bool read = me.reader.ReadPacked(stream, [&](const char* data, std::size_t n) {
      packed += n;
      return me.inflater.Feed(data, n, [&](const char* plain, std::size_t size) {
        plainTotal += static_cast<std::int64_t>(size);
        if (!streamAllows(static_cast<std::int64_t>(packed), plainTotal) ||
            written.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size) > totalLimit) {
          tooLarge = true;
          return false;
        }
        unwritable = !out.Write(std::string_view(plain, size));
        return !unwritable;
      });
    });
    if (tooLarge) return TInflated::TooLarge;
    if (unwritable) return TInflated::Unwritable;
    // No stream, or an empty one: nothing to write.
    if ((!read && me.reader.LastResult == StgFileNotFound) || (read && packed == 0)) return TInflated::Absent;
    if (!read || !me.inflater.Ended()) return TInflated::Damaged;
    if (me.inflater.Total() == 0) return TInflated::Empty;
    return out.Commit() ? TInflated::Written : TInflated::Unwritable;
  });

  bool damaged = false, unwritable = false, tooLarge = false;
  try {
    std::size_t next = 0;  // the next of the inflated entries
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TEntry& e = entries[i];
      if (options.Progress) options.Progress("Extraire " + Lower(e.stored), static_cast<int>(i),
                                             static_cast<int>(entries.size()));
      if (e.target.empty()) continue;
      const std::string ext = Lower(ExtractFileExt(e.target));
      if (e.staged.empty()) {
        // The configuration.
        std::string packed;
        if (!storage.ReadPacked("PRJ\\" + e.stored, [&packed](const char* data, std::size_t n) {
              if (static_cast<std::int64_t>(packed.size() + n) > kInflateLimit) return false;
              packed.append(data, n);
              return true;
            })) {
          if (storage.LastResult == StgFileNotFound) continue;
          throw ERestorePointError(MsgRestorePointDamaged() + pointFile);
        }
        if (packed.empty()) continue;
        std::string bytes;
        if (!InflateTo(packed, kInflateLimit, [&bytes](const char* data, std::size_t n) {
              bytes.append(data, n);
              return true;
            }))
          throw ERestorePointError(MsgRestorePointDamaged() + pointFile);
        if (bytes.empty()) continue;
        WriteFileAtomic(replacement.Stage(e.target), ConfigAfterRestore(bytes, options.RebuildStyleSheets));
        continue;
      }
      switch (jobs.Take(next++)) {
        case TInflated::Damaged: damaged = true; break;
        case TInflated::Unwritable: unwritable = true; break;
        case TInflated::TooLarge: tooLarge = true; break;
        case TInflated::Absent:
        case TInflated::Empty: replacement.Unstage(e.target); break;
        case TInflated::Written:
          if (ext == ".dat") dataReplaced = true;
          if (options.Scripts != nullptr && (ext == ".spr" || ext == ".mnu" || ext == ".js" || ext == ".lst"))
            options.Scripts->push_back(ExtractFileName(e.target));
          break;
      }
      // The first failure ends the extraction: the files not begun are not written.
      if (damaged || unwritable || tooLarge) break;
    }
  } catch (const ERestorePointError&) {
    throw;
  } catch (const std::exception&) {
    throw ERestorePointError(MsgRestorePointDamaged() + pointFile);
  }
  jobs.Stop();
  // What the workers wrote is staged only: the replacement removes it.
  if (tooLarge) throw ERestorePointError(MsgRestorePointTooLarge() + pointFile);
  if (damaged) throw ERestorePointError(MsgRestorePointDamaged() + pointFile);
  if (unwritable) throw ERestorePointError(MsgRestoreNotReplaced() + folder);

  // The new files must pass the checks that opening the project applies.
  const std::string storeFile = base + ".HDT";
  if (!replacement.StagedPath(storeFile).empty() || !replacement.StagedPath(file).empty()) {
    if (!RestorePointLinks().ProjectFilesSoundAt(replacement.Effective(storeFile), replacement.Effective(file)))
      throw ERestorePointError(MsgRestoredFilesDamaged() + pointFile);
  }
  const std::string dataFile = base + ".dat";
  if (dataReplaced && !replacement.StagedPath(dataFile).empty()) {
    try {
      TZipArchive zip;
      zip.Open(replacement.StagedPath(dataFile));
      zip.Discard();
    } catch (const std::exception&) {
      throw ERestorePointError(MsgRestoredFilesDamaged() + pointFile);
    }
  }
  const std::string settings = replacement.StagedPath(base + ".rvr");
  if (!settings.empty() && TCompoundFile::IsCompoundFile(settings) != StgOk)
    throw ERestorePointError(MsgRestoredFilesDamaged() + pointFile);

  // Every new file reaches the disk, in one pass, before the first replaces
  // an old one (when that pass cannot be made the commit syncs them one by one).
  replacement.SyncStaged();
  TRestorePointLinks& links = RestorePointLinks();
  const bool released = dataReplaced && links.ReleaseDataArchive(dataFile);
  std::string failed;
  const bool done = replacement.Commit(failed);
  if (released) links.RetakeDataArchive(dataFile);
  if (!done) throw ERestorePointError(MsgRestoreNotReplaced() + failed);
}
