#pragma once
// Texts of the topic store: cutting a text into chunks, each held by one
// record's text area as a zlib stream, and following the chain of
// continuation records back into one text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/store/topic_record.h"

// What 8193 bytes of deflate data can inflate to at most: the bound for a
// topic's own record, which older writers filled with a whole text of any
// length. Continuation records hold at most one chunk.
inline constexpr std::size_t kHeadInflateLimit = static_cast<std::size_t>(kTextAreaSize) * 1032;

// The text held by one record's text area. A compressed area is inflated from
// the area's bytes alone, to at most `outputLimit` bytes; one that cannot be
// inflated (or inflates to nothing) is read as plain text, and plain text read
// that way which begins with 78 DA is the remains of an old stream: empty.
// `failed` (when given) tells whether a stream that the record claims could not be inflated.
std::string DecodeTextArea(const TTopicRecord& record, std::size_t outputLimit, bool* failed = nullptr);
// The same, appended to `text`.
void AppendTextArea(const TTopicRecord& record, std::size_t outputLimit, std::string& text, bool* failed = nullptr);

// Stores one chunk in the record's text area: compressed (flag 2, length), or
// for an empty chunk an emptied area (length 0, flag 2 clear). False when the
// compressed chunk would not fit the area; the record is then unchanged.
bool EncodeTextArea(TTopicRecord& record, std::string_view chunk);

// The text of record n: its own area, then the areas of its continuation
// records in chain order. `head` receives record n. A continuation record read
// as a topic gives the empty text. The chain ends at a `NextChunk` that is not
// above 0; a chain that loops, leaves the file or enters a record that is not
// one of this topic's continuations is cut there and `damaged` is set, as it is
// for a stream that cannot be inflated. Read errors raise EInOutError.
std::string ReadRecordChain(TTopicFile& file, TTopicRecord& head, int n, bool* damaged = nullptr);

// Writes `text` as the text of record n (n may be the record count: a new
// record), `head` holding the record's other fields. Chunks of up to 18000
// characters are cut smaller when their stream would not fit the area.
// Continuation records of the old chain are reused in order, further ones are
// appended. New records are written first and the topic's own record last, so
// a failure (a full disk) leaves the old text readable; appended records are
// then taken back. False on failure, with the reason in `error`.
bool WriteRecordChain(TTopicFile& file, TTopicRecord& head, int n, std::string_view text, std::string* error = nullptr);

// The continuation records of record n's current chain, in order, as the
// writer would reuse them (valid links only).
std::vector<int> ContinuationRecordsOf(TTopicFile& file, int n);

// Whether every record of `records` lies inside the file, and so does every
// chain of continuation records that starts there: each `NextChunk` followed
// while flag 4 is set names a record of the file. Only the chain fields are
// read, never a text. A chain that loops or enters another topic stays the
// reader's to cut.
bool ChainsStayInFile(TTopicFile& file, const std::vector<int>& records);
