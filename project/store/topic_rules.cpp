/*
 * Implements the topic rules that work on outlines, string lists and plain text, with no window
 * involved. UniqueTopicTitle counts a numbered suffix upward, checking each candidate with a
 * private TitleTaken test. The list and text helpers are plain functions that share no state.
 * MoveTopicInOutlines keeps two outlines in step by checking both before moving either.
 * TTopicMarks holds a fixed array of four marks, and Line re-finds each mark's topic by record
 * number each time it is asked.
 */
#include "project/store/topic_rules.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

namespace {
bool TitleTaken(const TOutline& outline, const std::string& title, const TIsAlias& isAlias,
                const std::string& homePage, bool homePageTaken) {
  if (outline.GetTextItem(title) > 0) return true;
  if (isAlias && isAlias(title)) return true;
  return homePageTaken && !homePage.empty() && SameText(title, homePage);
}
}  // namespace

std::string UniqueTopicTitle(const TOutline& outline, const std::string& title, const TIsAlias& isAlias,
                             const std::string& homePage, bool homePageTaken) {
  if (!TitleTaken(outline, title, isAlias, homePage, homePageTaken)) return title;
  // The loop ends only when a candidate is free. With "A" and "A" + separator + "0" taken, the
  // trace returns "A" + separator + "1".
  for (int n = 0;; ++n) {
    std::string candidate = title + outline.ItemSeparator + IntToStr(n);
    if (!TitleTaken(outline, candidate, isAlias, homePage, homePageTaken)) return candidate;
  }
}

void RemoveTopicPropertiesBlock(TStringList& lines) {
  if (lines.Count() == 0 || lines[0] != "**PROPRIETES RUBRIQUE**") return;
  int end = -1;
  // The search begins after the opening marker and stops at the first end marker, so a later end
  // marker is left in the text.
  for (int i = 1; i < lines.Count() && end < 0; ++i)
    if (lines[i] == "**FIN PROPRIETES RUBRIQUE**") end = i;
  if (end < 0) return;
  for (int i = end; i >= 0; --i) lines.Delete(i);
}

std::vector<std::string> TitlesFromSelectedLines(const std::string& selection, std::size_t limit) {
  std::vector<std::string> titles;
  std::size_t start = 0;
  // "start <= size" lets a last piece with no CR be read. For "a\r" the second pass reads an empty
  // piece at start 2, and start then becomes 3, which ends the loop.
  while (start <= selection.size() && titles.size() < limit) {
    std::size_t end = selection.find('\r', start);
    if (end == std::string::npos) end = selection.size();
    std::string line = selection.substr(start, end - start);
    // Every LF in the piece is removed, not only the one after a CR, so a lone LF inside a line is
    // dropped as well.
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    line = Trim(line);
    if (!line.empty()) {
      // For example, "7 Tips" becomes "07 Tips". A title that already starts with 0 is left as it
      // is.
      if (line[0] >= '1' && line[0] <= '9') line.insert(0, "0");
      titles.push_back(line);
    }
    start = end + 1;
  }
  return titles;
}

std::string SelectedLineLink(int record, const std::string& title, char separator, const std::string& suffix) {
  // With no separator, find gives npos and substr(0, npos) keeps the whole title.
  std::string shown = title.substr(0, title.find(separator));
  std::string link = "<<MCR(@" + IntToStr(record) + ":" + shown;
  if (!suffix.empty()) link += "^\xA8" + suffix;
  return link + ")>>";
}

int MoveTopicInOutlines(TOutline& topics, TOutline& index, int source, int target, TOutline::TMovePlace place) {
  if (source < 2 || target < 2 || source == target) return 0;
  if (source > topics.ItemCount() || target > topics.ItemCount()) return 0;
  if (source > index.ItemCount() || target > index.ItemCount()) return 0;
  // All bounds are checked on both outlines first, so the index outline is moved only after the
  // topic outline has reported a move.
  const int moved = topics.MoveItem(source, target, place);
  if (moved == 0) return 0;
  index.MoveItem(source, target, place);
  return moved;
}

bool TTopicMarks::Set(int mark, const TOutline& outline, int line) {
  if (mark < 0 || mark >= kCount || line < 2 || line > outline.ItemCount()) return false;
  TMark& m = marks_[static_cast<std::size_t>(mark)];
  // Data holds the topic's record number. Keeping it instead of the line number lets the mark
  // survive reordering.
  m.record = outline.Items(line)->Data;
  m.title = outline.Items(line)->Text();
  m.set = true;
  return true;
}

void TTopicMarks::Clear(int mark) {
  if (mark >= 0 && mark < kCount) marks_[static_cast<std::size_t>(mark)] = TMark();
}

int TTopicMarks::Line(int mark, const TOutline& outline) {
  if (mark < 0 || mark >= kCount || !marks_[static_cast<std::size_t>(mark)].set) return 0;
  // From line 2: the project item's data slot may hold the same number.
  int line = 0;
  for (int i = 2; i <= outline.ItemCount() && line == 0; ++i)
    if (outline.Items(i)->Data == marks_[static_cast<std::size_t>(mark)].record) line = i;
  if (line == 0) {
    Clear(mark);
    return 0;
  }
  // The title is taken again from the line where the topic now stands, so a renamed topic shows
  // its new name.
  marks_[static_cast<std::size_t>(mark)].title = outline.Items(line)->Text();
  return line;
}

std::intptr_t TTopicMarks::Record(int mark) const {
  // An index outside 0 to kCount-1 gives 0, as does an empty mark, whose record defaults to 0.
  return mark >= 0 && mark < kCount ? marks_[static_cast<std::size_t>(mark)].record : 0;
}

const std::string& TTopicMarks::Title(int mark) const {
  static const std::string kNone;
  return mark >= 0 && mark < kCount ? marks_[static_cast<std::size_t>(mark)].title : kNone;
}
