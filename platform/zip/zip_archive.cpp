#include "platform/zip/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    if (c < 0x80) extra = 0;
    else if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    else return false;
    if (i + extra >= s.size() && extra > 0) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// libzip converts every entry's time through the C library, which, with no
// TZ set, looks at /etc/localtime again at each conversion: tens of thousands
// of stat calls for a large archive. Naming the same zone explicitly makes
// the C library read it once.
void SettleTimeZone() {
  static const bool settled = [] {
    if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    return true;
  }();
  (void)settled;
}

std::string DecodeName(const char* raw) {
  const std::string_view s(raw);
  return IsValidUtf8(s) ? Utf8ToAnsi(s) : std::string(s);
}

std::string Message(const std::string& what, const std::string& path, const char* detail) {
  return what + " " + path + (detail != nullptr && *detail != 0 ? " : " + std::string(detail) : std::string());
}
}  // namespace

std::string TZipArchive::NormalizeName(std::string_view name) { return NormalizeSeparators(name); }

TZipArchive::~TZipArchive() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot raise. The archive on disk is the old one, whole
    // (it is only ever replaced whole); owners that must know call Close first.
  }
}

void TZipArchive::Fail(const std::string& what) const {
  // za_ is open here: every caller settled first.
  throw EZipError(Message(what, path_, za_ != nullptr ? zip_strerror(za_) : nullptr));
}

void TZipArchive::Release() {
  za_ = nullptr;
  if (source_ != nullptr) zip_source_free(source_);
  source_ = nullptr;
  stale_ = false;
  modified_ = false;
  entries_.clear();
  byName_.clear();
  pendingBytes_.clear();
}

void TZipArchive::Load() const {
  entries_.clear();
  byName_.clear();
  const zip_int64_t n = zip_get_num_entries(za_, 0);
  entries_.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(n, 0)));
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* raw = zip_get_name(za_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw == nullptr) continue;
    TEntry e;
    e.name = NormalizeName(DecodeName(raw));
    e.index = static_cast<std::uint64_t>(i);
    // Of two entries that read the same, the later one is the one found.
    byName_[e.name] = entries_.size();
    entries_.push_back(std::move(e));
  }
}

void TZipArchive::Open(const std::string& path) {
  Close();
  path_ = path;
  stale_ = true;
  try {
    Reopen();
  } catch (...) {
    path_.clear();
    throw;
  }
}

void TZipArchive::Reopen() const {
  stale_ = false;
  SettleTimeZone();
  zip_error_t ze;
  zip_error_init(&ze);
  std::string bytes;
  try {
    bytes = FileExists(path_) ? ReadFileBytes(path_) : std::string();
  } catch (const Exception& e) {
    throw EZipError(Message("Impossible d'ouvrir l'archive"_a, path_, e.what()));
  }
  // The archive library takes the file's bytes as its own: when it saves by
  // keeping the start of the file and writing the rest after it, it frees the
  // buffer it started from, which must therefore come from malloc.
  void* data = nullptr;
  if (!bytes.empty()) {
    data = std::malloc(bytes.size());
    if (data == nullptr) throw EZipError(Message("Impossible d'ouvrir l'archive"_a, path_, nullptr));
    std::memcpy(data, bytes.data(), bytes.size());
  }
  const std::size_t size = bytes.size();
  bytes = std::string();
  source_ = zip_source_buffer_create(data, size, 1, &ze);
  if (source_ == nullptr) std::free(data);
  // On success the archive owns the source and a second reference is ours;
  // on failure the source is still only ours.
  if (source_ != nullptr) {
    za_ = zip_open_from_source(source_, ZIP_CREATE, &ze);
    if (za_ != nullptr) zip_source_keep(source_);
  }
  if (za_ == nullptr) {
    const std::string detail = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    if (source_ != nullptr) zip_source_free(source_);
    source_ = nullptr;
    throw EZipError(Message("Impossible d'ouvrir l'archive"_a, path_, detail.c_str()));
  }
  zip_error_fini(&ze);
  Load();
}

void TZipArchive::WriteBack() {
  std::string out;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(source_, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) out.reserve(static_cast<std::size_t>(st.size));
  if (zip_source_open(source_) != 0) throw EZipError(Message("Impossible d'écrire l'archive"_a, path_, nullptr));
  char block[65536];
  zip_int64_t got;
  while ((got = zip_source_read(source_, block, sizeof block)) > 0) out.append(block, static_cast<std::size_t>(got));
  zip_source_close(source_);
  if (got < 0) throw EZipError(Message("Impossible d'écrire l'archive"_a, path_, nullptr));
  try {
    // An archive left without entries is no file, as libzip has it.
    if (out.empty()) DeleteFile(path_);
    else WriteFileAtomic(path_, out);
  } catch (const Exception& e) {
    throw EZipError(Message("Impossible d'écrire l'archive"_a, path_, e.what()));
  }
}

void TZipArchive::Discard() {
  if (za_ != nullptr) zip_discard(za_);
  Release();
  path_.clear();
}

void TZipArchive::Close() {
  if (za_ == nullptr || !modified_) {
    Discard();
    return;
  }
  try {
    Save();
  } catch (...) {
    Discard();
    throw;
  }
  Discard();
}

void TZipArchive::Save() {
  if (za_ == nullptr || !modified_) return;
  const std::string path = path_;
  std::string failure;
  if (zip_close(za_) != 0) {
    failure = Message("Impossible d'écrire l'archive"_a, path, zip_strerror(za_));
    zip_discard(za_);
  }
  za_ = nullptr;
  if (failure.empty()) {
    try {
      WriteBack();
    } catch (const EZipError& e) {
      failure = e.what();
    }
  }
  Release();
  // The archive is held again as the file now is (the old one when the
  // write failed), read when next used.
  path_ = path;
  stale_ = true;
  if (!failure.empty()) throw EZipError(failure);
}

int TZipArchive::IndexOf(std::string_view name) const {
  Settle();
  auto it = byName_.find(NormalizeName(name));
  return it == byName_.end() ? -1 : static_cast<int>(it->second);
}

std::string TZipArchive::Read(int i) const {
  Settle();
  const TEntry& e = entries_.at(static_cast<std::size_t>(i));
  if (e.pending != nullptr) return *e.pending;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za_, e.index, 0, &st) != 0) Fail("Impossible de lire l'archive"_a);
  zip_file_t* f = zip_fopen_index(za_, e.index, 0);
  if (f == nullptr) Fail("Impossible de lire l'archive"_a);
  std::string bytes;
  // The size is only a claim of the archive: grow with what really comes.
  if ((st.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>({st.size, 1u << 26, EntryLimit})));
  char block[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(f, block, sizeof block);
    if (got < 0) {
      const std::string detail = zip_file_strerror(f);
      zip_fclose(f);
      throw EZipError(Message("Données endommagées dans l'archive"_a, path_, detail.c_str()));
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > EntryLimit) {
      zip_fclose(f);
      throw EZipError(Message("Données endommagées dans l'archive"_a, path_, "entrée trop longue"_a.c_str()));
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
  const int rc = zip_fclose(f);
  if (rc != 0) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, rc);
    const std::string detail = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw EZipError(Message("Données endommagées dans l'archive"_a, path_, detail.c_str()));
  }
  return bytes;
}

void TZipArchive::Add(std::string_view name, std::string bytes) {
  Settle();
  if (za_ == nullptr) return;
  const std::string normal = NormalizeName(name);
  const std::string stored = AnsiToUtf8(normal);
  pendingBytes_.push_back(std::move(bytes));
  const std::string& data = pendingBytes_.back();
  zip_source_t* src = zip_source_buffer(za_, data.data(), data.size(), 0);
  if (src == nullptr) {
    pendingBytes_.pop_back();
    Fail("Impossible d'ajouter à l'archive"_a);
  }
  auto it = byName_.find(normal);
  if (it != byName_.end()) {
    TEntry& e = entries_[it->second];
    if (zip_file_replace(za_, e.index, src, 0) != 0) {
      zip_source_free(src);
      pendingBytes_.pop_back();
      Fail("Impossible d'ajouter à l'archive"_a);
    }
    // An entry stored with "\" or in another encoding takes the stored form of its name.
    const char* raw = zip_get_name(za_, e.index, ZIP_FL_ENC_RAW);
    if (raw != nullptr && stored != raw) zip_file_rename(za_, e.index, stored.c_str(), ZIP_FL_ENC_UTF_8);
    e.pending = &data;
  } else {
    const zip_int64_t index = zip_file_add(za_, stored.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(src);
      pendingBytes_.pop_back();
      Fail("Impossible d'ajouter à l'archive"_a);
    }
    TEntry e;
    e.name = normal;
    e.index = static_cast<std::uint64_t>(index);
    e.pending = &data;
    byName_[normal] = entries_.size();
    entries_.push_back(std::move(e));
  }
  modified_ = true;
}

void TZipArchive::Delete(int i) {
  Settle();
  if (za_ == nullptr || i < 0 || i >= Count()) return;
  const std::uint64_t index = entries_[static_cast<std::size_t>(i)].index;
  DeleteMatching([&](const std::string&, int k) { return entries_[static_cast<std::size_t>(k)].index == index; });
}

int TZipArchive::DeleteMatching(const std::function<bool(const std::string& name, int i)>& match) {
  Settle();
  if (za_ == nullptr) return 0;
  std::vector<TEntry> kept;
  kept.reserve(entries_.size());
  int deleted = 0;
  std::string failure;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    TEntry& e = entries_[k];
    if (failure.empty() && match(e.name, static_cast<int>(k))) {
      if (zip_delete(za_, e.index) == 0) {
        ++deleted;
        continue;
      }
      failure = zip_strerror(za_);
    }
    kept.push_back(std::move(e));
  }
  entries_ = std::move(kept);
  byName_.clear();
  for (std::size_t k = 0; k < entries_.size(); ++k) byName_[entries_[k].name] = k;
  if (deleted > 0) modified_ = true;
  if (!failure.empty()) throw EZipError(Message("Impossible de supprimer dans l'archive"_a, path_, failure.c_str()));
  return deleted;
}
