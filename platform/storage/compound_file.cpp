/*
 * Reads and writes compound (structured storage) files through libgsf in two ways. TCompoundFile
 * checks the signature, takes an exclusive lock, loads the whole file into a tree of
 * TCompoundStorage nodes keyed by upper-cased name, and writes the whole tree back on Commit or
 * Close when any node changed. TCompoundReader instead keeps the file on disk under a shared lock,
 * indexes storages only when first asked for, and hands a stream's bytes to a sink in slices. Both
 * constructors call InitGsf, which must run before any libgsf use.
 */
#include "platform/storage/compound_file.h"

#include <fcntl.h>
#include <gsf/gsf.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <QChar>
#include <QString>
#include <cstring>
#include <mutex>

#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

// A libgsf output into a string that grows geometrically. libgsf's own memory
// output grows in fixed steps once past 64 KB, so a large compound file was
// copied again and again while it was written: the time grew with the square
// of its size.
struct TGrowingOutput {
  // The base must come first: GrowingWrite casts the GsfOutput pointer libgsf passes back to this
  // whole struct.
  GsfOutput base;
  // Not owned; set by NewGrowingOutput right after the object is made.
  std::string* bytes;
};
// Only the parent class; its size is what the type registration needs.
struct TGrowingOutputClass {
  GsfOutputClass base;
};

// Nothing to flush: every write already landed in the string.
gboolean GrowingClose(GsfOutput*) { return TRUE; }
// The position is kept by GsfOutput itself.
gboolean GrowingSeek(GsfOutput*, gsf_off_t, GSeekType) { return TRUE; }
// Writes at the current offset, so a seek back followed by a write overwrites earlier bytes; a
// seek past the end leaves a gap that resize fills with zero bytes.
gboolean GrowingWrite(GsfOutput* output, size_t n, const guint8* data) {
  std::string& bytes = *reinterpret_cast<TGrowingOutput*>(output)->bytes;
  const auto at = static_cast<std::size_t>(output->cur_offset);
  if (at + n > bytes.size()) {
    // Capacity at least doubles: with capacity 100, at 90 and n 20, it reserves max(110, 200) =
    // 200 and resizes to 110, so later small writes copy nothing.
    if (at + n > bytes.capacity()) bytes.reserve(std::max(at + n, bytes.capacity() * 2));
    bytes.resize(at + n);
  }
  std::memcpy(bytes.data() + at, data, n);
  return TRUE;
}

// The function-local static registers the type once; the class initializer replaces only Close,
// Seek and Write of the parent output.
GType GrowingOutputType() {
  static const GType type = g_type_register_static_simple(
      GSF_OUTPUT_TYPE, "VarnelGrowingOutput", sizeof(TGrowingOutputClass),
      [](gpointer klass, gpointer) {
        auto* c = static_cast<GsfOutputClass*>(klass);
        c->Close = GrowingClose;
        c->Seek = GrowingSeek;
        c->Write = GrowingWrite;
      },
      sizeof(TGrowingOutput), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

// A new output writing into `bytes`, which must outlive it.
GsfOutput* NewGrowingOutput(std::string* bytes) {
  // The instance arrives from g_object_new with bytes unset; it is set before anyone can write.
  auto* output = static_cast<TGrowingOutput*>(g_object_new(GrowingOutputType(), nullptr));
  output->bytes = bytes;
  return GSF_OUTPUT(output);
}

// The eight bytes IsCompoundFile compares with the start of a file.
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void InitGsf() {
  static std::once_flag once;
  // call_once keeps readers started on several threads from initializing libgsf twice.
  std::call_once(once, [] {
    gsf_init();
    // libgsf registers a type on its first use without a lock: the types
    // that readers on several threads make are registered here, once.
    (void)gsf_input_stdio_get_type();
    (void)gsf_input_memory_get_type();
    (void)gsf_infile_msole_get_type();
    (void)gsf_outfile_msole_get_type();
    // libgsf warns on the console about every damaged sector chain it meets;
    // a damaged file is reported to the caller by its result code instead.
    for (const char* domain : {"libgsf:msole", "libgsf"})
      g_log_set_handler(domain,
                        static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

// Upper-cases each UTF-16 unit on its own, giving keys that ignore case: "Data" and "DATA" both
// become "DATA".
std::u16string Fold(std::u16string_view name) {
  std::u16string r(name);
  for (char16_t& c : r) c = QChar(c).toUpper().unicode();
  return r;
}

std::string ToUtf8(std::u16string_view name) {
  return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

std::u16string FromUtf8(const char* name) {
  const QString s = QString::fromUtf8(name);
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// GPtr owns one reference to a GObject and drops it on destruction.
template <typename T>
struct GUnref {
  void operator()(T* p) const {
    if (p != nullptr) g_object_unref(p);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GUnref<T>>;
}  // namespace

// Unknown codes are shown as an eight-digit hexadecimal number.
std::string StgResultText(TStgResult r) {
  switch (r) {
    case StgOk: return "Opération réussie"_a;
    case StgFalse: return "Le fichier n'est pas un fichier composé"_a;
    case StgFileNotFound: return "Élément introuvable"_a;
    case StgAccessDenied: return "Accès refusé"_a;
    case StgInsufficientMemory: return "Mémoire insuffisante"_a;
    case StgWriteFault: return "Erreur d'écriture du fichier composé"_a;
    case StgReadFault: return "Erreur de lecture du fichier composé"_a;
    case StgShareViolation: return "Le fichier composé est déjà ouvert"_a;
    case StgInvalidHeader: return "En-tête de fichier composé invalide"_a;
    case StgInvalidName: return "Nom d'élément invalide"_a;
    case StgDocFileCorrupt: return "Fichier composé endommagé"_a;
    case StgReverted: return "Le fichier composé est fermé"_a;
    default: return Format("Erreur de stockage %08X", static_cast<unsigned>(r));
  }
}

// Rejects an empty name, one longer than kMaxElementName, and any control character, slash,
// backslash, colon or exclamation mark.
bool IsValidElementName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxElementName) return false;
  for (char16_t c : name)
    if (c < 32 || c == u'/' || c == u'\\' || c == u':' || c == u'!') return false;
  return true;
}

// ---------------------------------------------------------------- storage
const TCompoundStorage::TNode* TCompoundStorage::Find(std::u16string_view name) const {
  auto it = nodes_.find(Fold(name));
  return it == nodes_.end() ? nullptr : &it->second;
}

// Every change in any storage marks the whole file, through the shared file_ pointer, so Commit or
// Close writes it all back.
void TCompoundStorage::MarkModified() { file_->modified_ = true; }

// Comes out in folded-name order, not the order of creation; each entry keeps the name as it was
// written.
std::vector<TCompoundStorage::TElement> TCompoundStorage::Elements() const {
  std::vector<TElement> r;
  r.reserve(nodes_.size());
  for (const auto& [key, node] : nodes_) r.push_back({node.name, node.isStorage});
  return r;
}

bool TCompoundStorage::HasStream(std::u16string_view name) const {
  const TNode* n = Find(name);
  return n != nullptr && !n->isStorage;
}

bool TCompoundStorage::HasStorage(std::u16string_view name) const {
  const TNode* n = Find(name);
  return n != nullptr && n->isStorage;
}

// A valid name that is missing or names a stream gives StgFileNotFound; an invalid one gives
// StgInvalidName.
TCompoundStorage* TCompoundStorage::OpenStorage(std::u16string_view name, TStgResult& result) {
  auto it = nodes_.find(Fold(name));
  if (it == nodes_.end() || !it->second.isStorage) {
    result = IsValidElementName(name) ? StgFileNotFound : StgInvalidName;
    return nullptr;
  }
  result = StgOk;
  return it->second.storage.get();
}

// Replaces any element whose name folds to the same key, a stream or a storage with all its
// content; the returned storage is owned by its node.
TCompoundStorage* TCompoundStorage::CreateStorage(std::u16string_view name, TStgResult& result) {
  if (!IsValidElementName(name)) {
    result = StgInvalidName;
    return nullptr;
  }
  TNode node;
  node.name = std::u16string(name);
  node.isStorage = true;
  node.storage.reset(new TCompoundStorage(file_));
  TCompoundStorage* made = node.storage.get();
  nodes_[Fold(name)] = std::move(node);
  MarkModified();
  result = StgOk;
  return made;
}

// Hands out a copy; a storage of that name counts as not found.
TStgResult TCompoundStorage::ReadStream(std::u16string_view name, std::string& bytes) const {
  const TNode* n = Find(name);
  if (n == nullptr || n->isStorage) return StgFileNotFound;
  bytes = n->bytes;
  return StgOk;
}

// Replaces any element of the same folded key, a storage included. An identical rewrite leaves the
// file unmarked, but only when the spelling matches too: writing "Data" over "DATA" with the same
// bytes still replaces it and marks the file.
TStgResult TCompoundStorage::WriteStream(std::u16string_view name, std::string bytes) {
  if (!IsValidElementName(name)) return StgInvalidName;
  const std::u16string key = Fold(name);
  auto it = nodes_.find(key);
  if (it != nodes_.end() && !it->second.isStorage && it->second.name == name && it->second.bytes == bytes)
    return StgOk;  // the same content: nothing to write back
  TNode node;
  node.name = std::u16string(name);
  node.bytes = std::move(bytes);
  nodes_[key] = std::move(node);
  MarkModified();
  return StgOk;
}

// No name check: an invalid name simply is not found.
TStgResult TCompoundStorage::DestroyElement(std::u16string_view name) {
  auto it = nodes_.find(Fold(name));
  if (it == nodes_.end()) return StgFileNotFound;
  nodes_.erase(it);
  MarkModified();
  return StgOk;
}

// ---------------------------------------------------------------- reading and writing with libgsf
namespace {
// Copies every element of `in` into `into`; false when the file is damaged.
bool ReadTree(GsfInfile* in, TCompoundStorage& into, int depth) {
  // Deeper than 64 levels counts as damage.
  if (depth > 64) return false;  // a damaged directory can nest without end
  const int n = gsf_infile_num_children(in);
  for (int i = 0; i < n; ++i) {
    const char* utf8 = gsf_infile_name_by_index(in, i);
    GPtr<GsfInput> child(gsf_infile_child_by_index(in, i));
    if (utf8 == nullptr || !child) return false;
    const std::u16string name = FromUtf8(utf8);
    TStgResult r = StgOk;
    // A child counts as a storage when it is an infile with a non-negative child count; anything
    // else is read as a stream.
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      // An element whose name folds like an earlier sibling's replaces it in the tree.
      TCompoundStorage* sub = into.CreateStorage(name, r);
      if (sub == nullptr || !ReadTree(GSF_INFILE(child.get()), *sub, depth + 1)) return false;
    } else {
      const gsf_off_t size = gsf_input_size(child.get());
      if (size < 0) return false;
      // The whole stream is read into memory at once.
      std::string bytes(static_cast<std::size_t>(size), '\0');
      if (size > 0 && gsf_input_read(child.get(), static_cast<std::size_t>(size),
                                     reinterpret_cast<guint8*>(bytes.data())) == nullptr)
        return false;
      // WriteStream fails only on an invalid name, so such a name in the file counts as damage.
      if (!StgSucceeded(into.WriteStream(name, std::move(bytes)))) return false;
    }
  }
  return true;
}

// Each child is closed before the next is made; a failed close counts as a failed write.
bool WriteTree(GsfOutfile* out, const TCompoundStorage& from) {
  for (const auto& e : from.Elements()) {
    GPtr<GsfOutput> child(gsf_outfile_new_child(out, ToUtf8(e.Name).c_str(), e.IsStorage));
    if (!child) return false;
    bool ok = true;
    if (e.IsStorage) {
      TStgResult r;
      // The const_cast only reaches OpenStorage, which looks up and changes nothing.
      auto* sub = const_cast<TCompoundStorage&>(from).OpenStorage(e.Name, r);
      ok = sub != nullptr && WriteTree(GSF_OUTFILE(child.get()), *sub);
    } else {
      std::string bytes;
      from.ReadStream(e.Name, bytes);
      // An empty stream is created and closed without a write.
      ok = bytes.empty() ||
           gsf_output_write(child.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    }
    if (!gsf_output_close(child.get())) ok = false;
    if (!ok) return false;
  }
  return true;
}
}  // namespace

// ---------------------------------------------------------------- file
TCompoundFile::TCompoundFile() { InitGsf(); }

TCompoundFile::~TCompoundFile() { Close(); }

// Only the first eight bytes are checked: a shorter file gives StgFalse.
TStgResult TCompoundFile::IsCompoundFile(const std::string& path) {
  if (!FileExists(path)) return StgFileNotFound;
  const int fd = ::open(FsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return StgAccessDenied;
  unsigned char head[8] = {};
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == 8 && std::memcmp(head, kSignature, 8) == 0 ? StgOk : StgFalse;
}

// A fresh read-only descriptor with a non-blocking exclusive flock: any other lock on the file,
// the shared one of a TCompoundReader included, gives StgShareViolation.
TStgResult TCompoundFile::Lock() {
  const int fd = ::open(FsPath(path_).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return StgAccessDenied;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return StgShareViolation;
  }
  lockFd_ = fd;
  return StgOk;
}

void TCompoundFile::Unlock() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing the descriptor drops its lock
  lockFd_ = -1;
}

// The order is signature, lock, read, parse; each failure after the lock releases it and clears
// path_, so the object stays closed.
TStgResult TCompoundFile::Open(const std::string& path) {
  Close();
  const TStgResult test = IsCompoundFile(path);
  if (test != StgOk) return test;
  path_ = path;
  const TStgResult locked = Lock();
  if (locked != StgOk) {
    path_.clear();
    return locked;
  }
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Exception&) {
    Unlock();
    path_.clear();
    return StgReadFault;
  }
  GError* err = nullptr;
  // The memory input does not own the bytes: bytes is declared before input and ole, so it
  // outlives both.
  GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                            static_cast<gsf_off_t>(bytes.size()), FALSE));
  GPtr<GsfInfile> ole(input ? gsf_infile_msole_new(input.get(), &err) : nullptr);
  // Failure is judged by ole being null; the error text is only freed.
  if (err != nullptr) g_error_free(err);
  auto root = std::unique_ptr<TCompoundStorage>(new TCompoundStorage(this));
  if (!ole || !ReadTree(ole.get(), *root, 0)) {
    Unlock();
    path_.clear();
    return StgDocFileCorrupt;
  }
  root_ = std::move(root);
  // Building the tree through CreateStorage and WriteStream marked the file modified; cleared so
  // an untouched file is not rewritten on Close.
  modified_ = false;
  return StgOk;
}

// A missing file cannot be locked beforehand; the new empty file is written at once, so an empty
// tree still becomes a file on disk.
TStgResult TCompoundFile::Create(const std::string& path) {
  Close();
  path_ = path;
  // A file held by another opener is not replaced under its feet.
  if (FileExists(path)) {
    const TStgResult locked = Lock();
    if (locked != StgOk) {
      path_.clear();
      return locked;
    }
  }
  root_.reset(new TCompoundStorage(this));
  modified_ = true;
  TStgResult r = WriteWhole();
  // The lock was on the file that was there before; after the write the path names the new file,
  // so the lock is taken again on it.
  Unlock();
  if (r == StgOk) r = Lock();
  if (r != StgOk) {
    root_.reset();
    path_.clear();
    modified_ = false;
  }
  return r;
}

// The whole file is built in memory before disk is touched, so a failed build leaves the file on
// disk as it was.
TStgResult TCompoundFile::WriteWhole() {
  std::string bytes;
  GPtr<GsfOutput> sink(NewGrowingOutput(&bytes));
  if (!sink) return StgInsufficientMemory;
  GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
  if (!ole) return StgInsufficientMemory;
  bool ok = WriteTree(ole.get(), *root_);
  // The compound output is closed first, so its last writes reach the sink before the sink is
  // closed.
  if (!gsf_output_close(GSF_OUTPUT(ole.get()))) ok = false;
  ole.reset();
  // Closing the compound output may already have closed the sink; it is closed only once.
  if (!gsf_output_is_closed(sink.get()) && !gsf_output_close(sink.get())) ok = false;
  if (!ok) return StgWriteFault;
  // Only the first size bytes are written; a reported size beyond the string counts as a write
  // fault.
  const auto size = static_cast<std::size_t>(gsf_output_size(sink.get()));
  if (size > bytes.size()) return StgWriteFault;
  try {
    WriteFileAtomic(path_, std::string_view(bytes.data(), size));
  } catch (const Exception&) {
    return StgWriteFault;
  }
  // Cleared only once the file is on disk, so a failed write leaves the changes pending.
  modified_ = false;
  return StgOk;
}

TStgResult TCompoundFile::Commit() {
  // A closed file gives StgReverted; an unchanged one writes nothing.
  if (!IsOpen()) return StgReverted;
  if (!modified_) return StgOk;
  const TStgResult r = WriteWhole();
  if (r != StgOk) return r;
  // The new file replaced the locked one: hold the lock on the new one.
  Unlock();
  Lock();
  return StgOk;
}

// Pending changes are written first; the state is cleared whatever that write returned, and its
// result is what Close returns.
TStgResult TCompoundFile::Close() {
  TStgResult r = StgOk;
  if (IsOpen() && modified_) r = WriteWhole();
  Unlock();
  root_.reset();
  path_.clear();
  modified_ = false;
  return r;
}

// ---------------------------------------------------------------- reading in place
struct TCompoundReader::TState {
  // The elements of one storage: the folded name of each, and its index.
  struct TFolder {
    // Holds its own reference, taken in Index.
    GPtr<GsfInfile> infile;
    std::map<std::u16string, int> children;
  };
  int lockFd = -1;
  GPtr<GsfInfile> root;
  // Filled only by Folder, so a storage never asked for is never indexed.
  std::map<std::u16string, TFolder> folders;  // key: the storage's folded name, '' for the root

  // The libgsf objects go before the descriptor, whose closing drops the shared lock.
  ~TState() {
    folders.clear();
    root.reset();
    if (lockFd >= 0) ::close(lockFd);  // closing the descriptor drops its lock
  }

  // The reference taken here is the one GPtr later drops, so the caller's own reference stays
  // intact.
  static TFolder Index(GsfInfile* infile) {
    TFolder folder;
    g_object_ref(infile);
    folder.infile.reset(infile);
    const int n = gsf_infile_num_children(infile);
    for (int i = 0; i < n; ++i)
      if (const char* utf8 = gsf_infile_name_by_index(infile, i)) folder.children[Fold(FromUtf8(utf8))] = i;
    return folder;
  }

  // The storage of that name ('' for the root), indexed on first use.
  TFolder* Folder(std::u16string_view storage) {
    const std::u16string key = Fold(storage);
    auto it = folders.find(key);
    if (it != folders.end()) return &it->second;
    // The root is indexed under the empty key on first use.
    if (key.empty()) return &folders.emplace(key, Index(root.get())).first->second;
    // Storages are looked up among the root's children only. The pointer stays valid because
    // std::map never moves its elements on insertion.
    TFolder* top = Folder(u"");
    auto at = top->children.find(key);
    if (at == top->children.end()) return nullptr;
    GPtr<GsfInput> child(gsf_infile_child_by_index(top->infile.get(), at->second));
    // A name that belongs to a stream is not a storage: nullptr.
    if (!child || !GSF_IS_INFILE(child.get()) || gsf_infile_num_children(GSF_INFILE(child.get())) < 0) return nullptr;
    return &folders.emplace(key, Index(GSF_INFILE(child.get()))).first->second;
  }

  // The stream of that name in the storage, or none.
  GPtr<GsfInput> Stream(std::u16string_view storage, std::u16string_view name) {
    // Returns a new reference, or nullptr when the storage is missing or the name belongs to a
    // storage.
    TFolder* folder = Folder(storage);
    if (folder == nullptr) return nullptr;
    auto at = folder->children.find(Fold(name));
    if (at == folder->children.end()) return nullptr;
    GPtr<GsfInput> child(gsf_infile_child_by_index(folder->infile.get(), at->second));
    if (!child || (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0))
      return nullptr;
    return child;
  }
};

TCompoundReader::TCompoundReader() { InitGsf(); }

TCompoundReader::~TCompoundReader() = default;

bool TCompoundReader::IsOpen() const { return state_ != nullptr; }

void TCompoundReader::Close() { state_.reset(); }

// A shared non-blocking lock: several readers may read together, but not while a TCompoundFile
// holds the file.
TStgResult TCompoundReader::Open(const std::string& path) {
  Close();
  const TStgResult test = TCompoundFile::IsCompoundFile(path);
  if (test != StgOk) return test;
  auto state = std::make_unique<TState>();
  state->lockFd = ::open(FsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  // An early return destroys state, whose destructor closes the descriptor.
  if (state->lockFd < 0) return StgAccessDenied;
  if (::flock(state->lockFd, LOCK_SH | LOCK_NB) != 0) return StgShareViolation;
  GError* err = nullptr;
  // The file is read from disk as needed, not loaded into memory.
  GPtr<GsfInput> input(gsf_input_stdio_new(FsPath(path).c_str(), &err));
  if (err != nullptr) {
    g_error_free(err);
    err = nullptr;
  }
  if (!input) return StgReadFault;
  state->root.reset(gsf_infile_msole_new(input.get(), &err));
  if (err != nullptr) g_error_free(err);
  if (!state->root) return StgDocFileCorrupt;
  state_ = std::move(state);
  return StgOk;
}

bool TCompoundReader::HasStream(std::u16string_view storage, std::u16string_view name) {
  return state_ != nullptr && state_->Stream(storage, name) != nullptr;
}

// Reads in slices of at most slice bytes: a 10-byte stream with slice 4 reaches the sink as 4, 4
// and 2. A slice of 0 counts as 1; a sink answering false stops the read with StgFalse.
TStgResult TCompoundReader::ReadStream(std::u16string_view storage, std::u16string_view name,
                                       const std::function<bool(const char* data, std::size_t size)>& sink,
                                       std::size_t slice) {
  if (state_ == nullptr) return StgReverted;
  GPtr<GsfInput> stream = state_->Stream(storage, name);
  if (!stream) return StgFileNotFound;
  gsf_off_t remaining = gsf_input_size(stream.get());
  if (remaining < 0) return StgReadFault;
  slice = std::max<std::size_t>(slice, 1);
  while (remaining > 0) {
    const auto n = static_cast<std::size_t>(std::min<gsf_off_t>(remaining, static_cast<gsf_off_t>(slice)));
    // Without a buffer of ours the bytes are handed out where libgsf holds them.
    const guint8* data = gsf_input_read(stream.get(), n, nullptr);
    if (data == nullptr) return StgReadFault;
    if (!sink(reinterpret_cast<const char*>(data), n)) return StgFalse;
    remaining -= static_cast<gsf_off_t>(n);
  }
  return StgOk;
}
