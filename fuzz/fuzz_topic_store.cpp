// Any bytes as a topic store file: opening it and reading every topic never
// crashes or hangs, and a text written into any record reads back unchanged.
//
// An input of at least one whole record is taken as the file itself. A shorter
// input is spread over records, so that small inputs reach the fields that
// matter: each piece of up to 500 bytes gives a record's name (41 bytes), its
// next-chunk field (31), its last 18 bytes (flags, lengths, links) and the
// start of its text area; the rest of the record is zero.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/vcl/classes.h"
#include "project/store/topic_chain.h"
#include "project/store/topic_record.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"

namespace {
std::string FileBytes(const std::uint8_t* data, std::size_t size) {
  if (size >= static_cast<std::size_t>(kTopicRecordSize)) return std::string(reinterpret_cast<const char*>(data), size);
  std::string out;
  constexpr std::size_t kPiece = 500;
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = std::min(kPiece, size - at);
    const std::uint8_t* p = data + at;
    std::string rec(kTopicRecordSize, '\0');
    std::size_t used = 0;
    auto take = [&](std::size_t offset, std::size_t width) {
      const std::size_t k = std::min(width, n - std::min(n, used));
      std::memcpy(rec.data() + offset, p + used, k);
      used += k;
    };
    take(0, 41);
    take(8556, 31);
    take(8835, 18);
    take(299, kTextAreaSize);
    out += rec;
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A folder of its own: the path layer looks names up folder by folder.
  static const std::string folder = [] {
    const std::string f = FuzzScratchFolder("topic_store");
    return f;
  }();
  static const std::string path = folder + "t.HDT";
  {
    TFileStream out(path, fmCreate);
    out.WriteString(FileBytes(data, size));
  }

  TTopicFile file;
  file.Open(path);
  const int count = std::min(file.Count(), 64);
  TTopicRecord head;
  for (int n = 0; n < count; ++n) {
    bool damaged = false;
    ReadRecordChain(file, head, n, &damaged);
    ContinuationRecordsOf(file, n);
    DecodeTextArea(head, kChunkLength);
  }
  if (count > 0) ReadOtherStoreTopic(path, size % static_cast<std::size_t>(count));

  // A text written over a record of this file reads back as it was written,
  // whatever chain the record had.
  if (count > 0) {
    const int n = static_cast<int>(data[0]) % count;
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4000));
    // Long enough to need a chain now and then.
    if (size > 0 && data[size - 1] % 4 == 0) text = text + std::string(30000, static_cast<char>(data[size / 2]));
    file.Read(n, head);
    // A continuation record read as a topic is empty by design: name it as a topic.
    if (IsContinuationRecord(head)) head.Name.Set("topic");
    if (!WriteRecordChain(file, head, n, text)) __builtin_trap();
    bool damaged = false;
    if (ReadRecordChain(file, head, n, &damaged) != text || damaged) __builtin_trap();
  }
  file.Close();
  return 0;
}
