#include "project/store/topic_chain.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <unordered_set>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "project/containers/zstream.h"
#include "services/files/external_programs.h"
#include "services/text/encoding.h"

namespace {
bool BeginsWithStreamHeader(std::string_view s) {
  return s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0x78 && static_cast<unsigned char>(s[1]) == 0xDA;
}

std::string PlainArea(const TTopicRecord& record) {
  const auto* area = reinterpret_cast<const char*>(record.TextArea);
  const void* zero = std::memchr(area, 0, kTextAreaSize);
  const std::size_t n = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - area) : kTextAreaSize;
  return std::string(area, n);
}

// One chunk as it will be stored: compressed stream, or (when compressing
// failed) the plain characters.
struct Chunk {
  std::string bytes;
  bool compressed = false;
};

// Deflates a chunk; false when the compressor failed or gave nothing.
bool Pack(std::string_view plain, std::string& packed) {
  TByteVArray bytes;
  bytes.FromString(plain);
  Tzstream z;
  z.CompressBytes(bytes);
  if (z.Failed || bytes.Count() == 0) return false;
  packed = bytes.AsString();
  return true;
}

bool PlainFits(std::string_view plain) {
  return plain.size() < static_cast<std::size_t>(kTextAreaSize) && plain.find('\0') == std::string_view::npos;
}

// Cuts the text into chunks that each fit one text area.
bool CutIntoChunks(std::string_view text, std::vector<Chunk>& chunks, std::string& error) {
  std::size_t pos = 0;
  do {
    std::size_t len = std::min<std::size_t>(kChunkLength, text.size() - pos);
    for (;;) {
      const std::string_view piece = text.substr(pos, len);
      std::string packed;
      if (!Pack(piece, packed)) {
        // Kept uncompressed when the compressor fails, if the area can hold it.
        if (PlainFits(piece)) {
          chunks.push_back({std::string(piece), false});
          break;
        }
        error = "Erreur de compression"_a;
        return false;
      }
      if (packed.size() <= static_cast<std::size_t>(kTextAreaSize)) {
        chunks.push_back({std::move(packed), true});
        break;
      }
      // Too big for the area: a shorter chunk, scaled to the ratio seen. 8000
      // characters always fit, whatever the data.
      std::size_t shorter = len * (kTextAreaSize - 200) / packed.size();
      if (shorter >= len) shorter = len - 1;
      if (shorter < 1) shorter = 1;
      len = shorter;
    }
    pos += len;
  } while (pos < text.size());
  return true;
}

void StoreChunk(TTopicRecord& record, const Chunk& chunk) {
  std::memset(record.TextArea, 0, kTextAreaSize);
  std::memcpy(record.TextArea, chunk.bytes.data(), chunk.bytes.size());
  if (chunk.compressed && !chunk.bytes.empty()) {
    record.PackedLength = static_cast<std::int16_t>(chunk.bytes.size() - 1);
    record.StorageFlags |= kFlagCompressed;
  } else {
    record.PackedLength = 0;
    record.StorageFlags &= static_cast<std::uint16_t>(~kFlagCompressed);
  }
}

void LinkTo(TTopicRecord& record, int next) {
  if (next >= 0) {
    record.StorageFlags |= kFlagContinued;
    record.NextChunk.Set(IntToStr(next));
  } else {
    record.StorageFlags &= static_cast<std::uint16_t>(~kFlagContinued);
  }
}

// Appends the texts of the chain's records in order; answers whether a stream
// failed. Every chunk is an independent stream, so a long chain is shared out
// to a few threads, each inflating its own run of records into its own text:
// nothing is shared but the records, which no one changes meanwhile.
bool DecodeChunks(const TTopicRecord* chain, std::size_t count, std::string& text) {
  // A chunk decodes in some ten microseconds, a thread starts in about as
  // many: a thread is worth it only for a long run of chunks (a text of
  // megabytes).
  constexpr std::size_t kPerThread = 64;
  // The processors are asked only for a chain long enough to share out.
  const std::size_t threads =
      count < 2 * kPerThread ? 1 : std::min<std::size_t>({4, UsableProcessorCount(), count / kPerThread});
  auto decode = [chain](std::size_t from, std::size_t to, std::string& out) {
    bool bad = false;
    out.reserve(out.size() + (to - from) * kChunkLength);
    for (std::size_t i = from; i < to; ++i) {
      bool failed = false;
      AppendTextArea(chain[i], kChunkLength, out, &failed);
      bad = bad || failed;
    }
    return bad;
  };
  if (threads <= 1) return decode(0, count, text);
  const std::size_t per = (count + threads - 1) / threads;
  std::vector<std::string> parts(threads - 1);
  std::vector<std::future<bool>> running;
  for (std::size_t t = 1; t < threads; ++t) {
    const std::size_t from = std::min(count, t * per), to = std::min(count, (t + 1) * per);
    // Run deferred on the calling thread when no thread can be had.
    running.push_back(std::async(std::launch::async | std::launch::deferred, decode, from, to, std::ref(parts[t - 1])));
  }
  bool bad = decode(0, std::min(count, per), text);
  std::size_t total = text.size();
  for (std::size_t t = 0; t < running.size(); ++t) {
    bad = running[t].get() || bad;
    total += parts[t].size();
  }
  text.reserve(total);
  for (const std::string& part : parts) text += part;
  return bad;
}

// The records a chain has passed, to tell a loop. Chains are short: a list
// searched in order, and a hash set only for a long one.
class TChainVisits {
 public:
  explicit TChainVisits(int head) { list_.push_back(head); }
  // False when `n` was passed already.
  bool Insert(int n) {
    if (set_.empty()) {
      if (std::find(list_.begin(), list_.end(), n) != list_.end()) return false;
      list_.push_back(n);
      if (list_.size() >= kListed) set_.insert(list_.begin(), list_.end());
      return true;
    }
    return set_.insert(n).second;
  }

 private:
  static constexpr std::size_t kListed = 64;
  std::vector<int> list_;
  std::unordered_set<int> set_;
};

// Follows the chain after `head` (record n): each next record is read into
// the record `slot()` gives, and `take(next, record)` is called for each
// valid continuation record; answers whether the chain was cut as damaged.
template <typename Slot, typename Take>
bool FollowChain(TTopicFile& file, const TTopicRecord& head, int n, bool serviceQueue, Slot slot, Take take) {
  // Most topics are one record: nothing to follow, nothing to allocate.
  if ((head.StorageFlags & kFlagContinued) == 0) return false;
  TChainVisits seen(n);
  const TTopicRecord* last = &head;
  while ((last->StorageFlags & kFlagContinued) != 0) {
    const int next = RecordNumberFromText(last->NextChunk.Get());
    if (next <= 0) return false;
    if (next >= file.Count() || !seen.Insert(next)) return true;
    if (serviceQueue) ProcessPendingMessages();
    TTopicRecord& rec = slot();
    file.Read(next, rec);
    int owner = -1;
    if (!IsContinuationRecord(rec, &owner) || owner != n) return true;
    take(next, rec);
    last = &rec;
  }
  return false;
}

// Follows the chain into one record read again and again.
template <typename Take>
bool FollowChain(TTopicFile& file, const TTopicRecord& head, int n, bool serviceQueue, Take take) {
  TTopicRecord rec;
  return FollowChain(file, head, n, serviceQueue, [&rec]() -> TTopicRecord& { return rec; }, take);
}
}  // namespace

std::string DecodeTextArea(const TTopicRecord& record, std::size_t outputLimit, bool* failed) {
  std::string text;
  AppendTextArea(record, outputLimit, text, failed);
  return text;
}

void AppendTextArea(const TTopicRecord& record, std::size_t outputLimit, std::string& text, bool* failed) {
  if (failed != nullptr) *failed = false;
  const bool compressed = (record.StorageFlags & kFlagCompressed) != 0;
  if (compressed && record.PackedLength != 0) {
    const std::size_t before = text.size();
    if (InflateZlibBounded(record.TextArea, kTextAreaSize, outputLimit, text) && text.size() > before) return;
    text.resize(before);
    if (failed != nullptr) *failed = true;
  }
  const std::string plain = PlainArea(record);
  // Only an area that claimed a stream can hold the remains of one.
  if (compressed && BeginsWithStreamHeader(plain)) return;
  text += plain;
}

bool EncodeTextArea(TTopicRecord& record, std::string_view chunk) {
  if (chunk.empty()) {
    StoreChunk(record, Chunk{});
    return true;
  }
  std::string packed;
  if (!Pack(chunk, packed) || packed.size() > static_cast<std::size_t>(kTextAreaSize)) return false;
  StoreChunk(record, Chunk{std::move(packed), true});
  return true;
}

std::string ReadRecordChain(TTopicFile& file, TTopicRecord& head, int n, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  file.Read(n, head);
  if (IsContinuationRecord(head)) return std::string();
  bool bad = false;
  std::string text;
  AppendTextArea(head, kHeadInflateLimit, text, &bad);
  // The chain's records first, so that the text is given its room once: a
  // long text then costs no reallocations.
  // Each record is read straight into its place in the list, which is kept
  // between calls (records made once are not cleared again). A call made
  // while the list is in use (messages serviced while following the chain
  // may read another topic) has a list of its own.
  static thread_local std::vector<TTopicRecord> kept;
  static thread_local bool keptInUse = false;
  std::vector<TTopicRecord> own;
  const bool mine = !keptInUse;
  std::vector<TTopicRecord>& room = mine ? kept : own;
  keptInUse = true;
  std::size_t used = 0;
  bool cut = false;
  try {
    cut = FollowChain(
        file, head, n, true,
        [&]() -> TTopicRecord& {
          if (used == room.size()) room.emplace_back();
          return room[used];
        },
        [&](int, const TTopicRecord&) { ++used; });
    bad = DecodeChunks(room.data(), used, text) || bad;
  } catch (...) {
    if (mine) keptInUse = false;
    throw;
  }
  if (mine) {
    keptInUse = false;
    if (kept.size() > 64) std::vector<TTopicRecord>().swap(kept);
  }
  if (damaged != nullptr) *damaged = cut || bad;
  return text;
}

std::vector<int> ContinuationRecordsOf(TTopicFile& file, int n) {
  std::vector<int> chain;
  if (n < 0 || n >= file.Count()) return chain;
  TTopicRecord head;
  file.Read(n, head);
  FollowChain(file, head, n, false, [&](int next, const TTopicRecord&) { chain.push_back(next); });
  return chain;
}

bool WriteRecordChain(TTopicFile& file, TTopicRecord& head, int n, std::string_view text, std::string* error) {
  std::string reason;
  const int oldCount = file.Count();
  try {
    if (n < 0 || n > oldCount) throw EInOutError("Numéro d'enregistrement invalide"_a);
    std::vector<Chunk> chunks;
    if (!text.empty() && !CutIntoChunks(text, chunks, reason)) throw EInOutError(reason);
    if (chunks.empty()) chunks.push_back(Chunk{});

    // The old chain's records, reused in order; only genuine continuations of
    // this topic qualify, so a damaged chain never leads into another topic.
    std::vector<std::pair<int, TTopicRecord>> old;
    if (n < oldCount) {
      TTopicRecord onDisk;
      file.Read(n, onDisk);
      FollowChain(file, onDisk, n, false, [&](int next, const TTopicRecord& rec) { old.emplace_back(next, rec); });
    }

    std::vector<int> numbers{n};
    int nextNew = n == oldCount ? oldCount + 1 : oldCount;
    for (std::size_t i = 1; i < chunks.size(); ++i)
      numbers.push_back(i - 1 < old.size() ? old[i - 1].first : nextNew++);

    std::vector<TTopicRecord> records(chunks.size());
    const std::string owner = kContinuationPrefix + IntToStr(n);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      TTopicRecord& rec = records[i];
      if (i == 0) {
        rec = head;
      } else if (i - 1 < old.size()) {
        rec = old[i - 1].second;
      } else {
        ClearTopicRecord(rec);
      }
      if (i > 0) rec.Name.Set(owner);
      StoreChunk(rec, chunks[i]);
      LinkTo(rec, i + 1 < chunks.size() ? numbers[i + 1] : -1);
    }

    // A new topic record goes first (the file has no gap); otherwise the
    // appended records, then the reused ones, and the topic's record last.
    if (n == oldCount) file.Write(n, records[0]);
    for (std::size_t i = 1; i < chunks.size(); ++i)
      if (numbers[i] >= oldCount) file.Write(numbers[i], records[i]);
    for (std::size_t i = 1; i < chunks.size(); ++i)
      if (numbers[i] < oldCount) file.Write(numbers[i], records[i]);
    if (n < oldCount) file.Write(n, records[0]);
    head = records[0];
    if (chunks.size() > 1) ProcessPendingMessages();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  }
  try {
    file.Truncate(oldCount);
  } catch (const std::exception&) {
    // The failure that led here is reported below; records left past the old
    // end belong to no chain.
  }
  if (error != nullptr) *error = reason;
  return false;
}

bool ChainsStayInFile(TTopicFile& file, const std::vector<int>& records) {
  const int count = file.Count();
  // A record is followed once, whichever chain reaches it first.
  std::vector<bool> followed(static_cast<std::size_t>(count));
  TTopicRecord rec;
  for (int n : records) {
    if (n < 0 || n >= count) return false;
    while (!followed[static_cast<std::size_t>(n)]) {
      followed[static_cast<std::size_t>(n)] = true;
      file.ReadChainFields(n, rec);
      if ((rec.StorageFlags & kFlagContinued) == 0) break;
      const int next = RecordNumberFromText(rec.NextChunk.Get());
      if (next <= 0) break;
      if (next >= count) return false;
      n = next;
    }
  }
  return true;
}
