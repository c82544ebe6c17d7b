#include "editor/html/markup_merge.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Just past the ">>" that closes the code opening at `start`, codes inside it
// counted; the text's end when it is not closed. (As the topic reads codes.)
std::size_t CodeEnd(std::string_view text, std::size_t start) {
  int opens = 0, closes = 0;
  bool pendingOpen = false, pendingClose = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      if (pendingOpen) ++opens;
      pendingOpen = !pendingOpen;
    } else if (c == '>') {
      if (pendingClose) ++closes;
      pendingClose = !pendingClose;
      if (opens == closes) return i + 1;
    } else {
      pendingOpen = pendingClose = false;
    }
  }
  return text.size();
}

// A text cut into the pieces that are compared: a whole code ("<<" to its
// ">>"), a line break (CR LF), or one character (not words: a code the page
// does not show may stand between two letters). A code is one piece, so a
// stretch never begins or ends inside a code.
struct TPieces {
  std::vector<int> Ids;             // the pieces, as numbers shared by the texts compared
  std::vector<std::size_t> Starts;  // the byte where each piece starts, and the text's length last
};

class TPieceCutter {
 public:
  TPieces Cut(std::string_view text) {
    TPieces pieces;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = pos + 1;
      const bool two = pos + 1 < text.size() && text[pos] == '<' && text[pos + 1] == '<';
      const bool three = two && pos + 2 < text.size() && text[pos + 2] == '<';
      if (two && !three) {
        end = std::max(CodeEnd(text, pos), pos + 2);
      } else if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
        end = pos + 2;
      }
      end = std::min(end, text.size());
      const auto [found, added] = ids_.try_emplace(text.substr(pos, end - pos), static_cast<int>(ids_.size()));
      pieces.Ids.push_back(found->second);
      pieces.Starts.push_back(pos);
      pos = end;
    }
    pieces.Starts.push_back(text.size());
    return pieces;
  }

 private:
  std::unordered_map<std::string_view, int> ids_;
};

// The comparison takes at most about (pieces compared) x (pieces that
// differ) steps: past this many, the markup and the page's reading of it are
// too different to be matched in the time an author waits for the source
// view. (A topic of 145 KB with 2,000 font runs the page reads otherwise
// stays below it, and is matched in 0.4 s.)
constexpr double kMaxSteps = 4e9;

// The edit script of `a` into `b`: 'C' for a piece both have, 'D' for one of
// `a` only, 'A' for one of `b` only. Empty when the texts are too different.
std::vector<char> EditScript(const std::vector<int>& a, const std::vector<int>& b, bool& tooDifferent) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::vector<int> midA(a.begin() + static_cast<std::ptrdiff_t>(head), a.end() - static_cast<std::ptrdiff_t>(tail));
  const std::vector<int> midB(b.begin() + static_cast<std::ptrdiff_t>(head), b.end() - static_cast<std::ptrdiff_t>(tail));
  // The pieces one side has more often than the other: at least that many
  // edits, which tells the work of the comparison below.
  std::unordered_map<int, long> balance;
  for (const int id : midA) ++balance[id];
  for (const int id : midB) --balance[id];
  std::size_t unmatched = 0;
  for (const auto& [id, count] : balance) unmatched += static_cast<std::size_t>(std::labs(count));
  tooDifferent = static_cast<double>(midA.size() + midB.size()) * static_cast<double>(unmatched) > kMaxSteps;
  if (tooDifferent) return {};

  std::vector<char> script(head, 'C');
  if (!midA.empty() || !midB.empty()) {
    dtl::Diff<int, std::vector<int>> diff(midA, midB);
    diff.compose();
    for (const auto& [piece, info] : diff.getSes().getSequence()) {
      (void)piece;
      script.push_back(info.type == dtl::SES_COMMON ? 'C' : info.type == dtl::SES_DELETE ? 'D' : 'A');
    }
  }
  script.insert(script.end(), tail, 'C');
  return script;
}

}  // namespace

std::string KeepUntouchedMarkup(std::string_view written, std::string_view loaded, std::string_view edited) {
  if (loaded == edited) return std::string(written);
  // The stretch the author changed: what lies between the bytes both
  // readings begin with and those they end with, widened to whole pieces of
  // the loaded reading.
  std::size_t head = 0;
  while (head < loaded.size() && head < edited.size() && loaded[head] == edited[head]) ++head;
  std::size_t tail = 0;
  while (tail < loaded.size() - head && tail < edited.size() - head &&
         loaded[loaded.size() - 1 - tail] == edited[edited.size() - 1 - tail])
    ++tail;
  TPieceCutter cutter;
  const TPieces before = cutter.Cut(loaded);
  const TPieces markup = cutter.Cut(written);
  const std::size_t n0 = before.Ids.size();
  // The pieces that end in the common beginning, and the first that starts
  // in the common end.
  std::size_t same = 0;
  while (same < n0 && before.Starts[same + 1] <= head) ++same;
  std::size_t changedEnd = same;
  while (changedEnd < n0 && before.Starts[changedEnd] < loaded.size() - tail) ++changedEnd;

  // The loaded reading matched with the markup as written.
  bool tooDifferent = false;
  const std::vector<char> script = EditScript(before.Ids, markup.Ids, tooDifferent);
  if (tooDifferent) return std::string(edited);

  // Positions in the script: after k steps, i pieces of the reading and j
  // of the markup are behind. A cut is clean where it does not fall inside a
  // stretch in which the reading and the markup differ (a code the page
  // gives back otherwise is kept or replaced whole, never cut in two).
  const std::size_t steps = script.size();
  std::vector<std::size_t> is(steps + 1), js(steps + 1);
  for (std::size_t k = 0; k < steps; ++k) {
    is[k + 1] = is[k] + (script[k] != 'A' ? 1 : 0);
    js[k + 1] = js[k] + (script[k] != 'D' ? 1 : 0);
  }
  const auto clean = [&](std::size_t k) { return k == 0 || k == steps || script[k - 1] == 'C' || script[k] == 'C'; };
  // The last clean cut before the change (what the markup has there and the
  // reading does not stays in front), then the first clean cut after it.
  std::size_t left = 0;
  for (std::size_t k = 0; k <= steps && is[k] <= same; ++k)
    if (clean(k)) left = k;
  std::size_t right = steps;
  for (std::size_t k = left; k <= steps; ++k) {
    if (is[k] >= changedEnd && clean(k)) {
      right = k;
      break;
    }
  }
  // In bytes: the loaded reading and the edited one are the same before
  // `from` and from `to` on (`to` counted in the edited reading).
  const std::size_t from = before.Starts[is[left]];
  const std::size_t to = before.Starts[is[right]] + edited.size() - loaded.size();

  std::string merged;
  merged.reserve(written.size() + edited.size() / 8);
  merged.append(written.substr(0, markup.Starts[js[left]]));
  merged.append(edited.substr(from, to - from));
  merged.append(written.substr(markup.Starts[js[right]]));
  return merged;
}
