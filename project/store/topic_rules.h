#pragma once
// The rules behind the topic commands that need no window: making a new
// title unique, taking the properties block off a template's text, turning
// selected editor lines into titles and links, moving a topic in both
// outlines, and the marks that remember topics by their record.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "project/store/outline.h"

// The title itself when it is free; else the title, the outline's separator
// and the first number n from 0 that gives a title no line holds and that is
// no alias name. `homePage` (compared without case) counts as taken only when
// `homePageTaken` is set (a topic deep enough in the tree is selected).
using TIsAlias = std::function<bool(const std::string& name)>;
std::string UniqueTopicTitle(const TOutline& outline, const std::string& title, const TIsAlias& isAlias,
                             const std::string& homePage = std::string(), bool homePageTaken = false);

// A template may open with a block of topic properties between the lines
// "**PROPRIETES RUBRIQUE**" and "**FIN PROPRIETES RUBRIQUE**"; the block is
// removed with both marker lines. A start marker without its end marker is
// not a block: every line is kept.
void RemoveTopicPropertiesBlock(TStringList& lines);

// The titles of the selected editor lines (lines end at CR, a following LF is
// dropped; blank lines give no title): at most `limit`, a title starting with
// a digit 1 to 9 gets a leading "0" (a title must not read as a number).
std::vector<std::string> TitlesFromSelectedLines(const std::string& selection, std::size_t limit = 100);

// The macro link that replaces a selected line: "<<MCR(@" record ":" the title
// cut before the separator, the suffix (with "^¨" before it) and ")>>".
std::string SelectedLineLink(int record, const std::string& title, char separator, const std::string& suffix);

// Moves topic-outline item `source` next to `target` in the topic outline and
// the same item in its parallel index outline. Nothing moves (0) when either
// is the project item (1) or outside the outlines, when they are the same or
// when the target lies under the source; else the moved item's new index.
int MoveTopicInOutlines(TOutline& topics, TOutline& index, int source, int target, TOutline::TMovePlace place);

// Four marks, each remembering a topic by its record number, so that moves,
// additions and deletions elsewhere do not make it lead to another topic.
class TTopicMarks {
 public:
  static constexpr int kCount = 4;
  // Marks the topic of that outline line; false for the project item or a
  // line outside the outline.
  bool Set(int mark, const TOutline& outline, int line);
  void Clear(int mark);
  // The line of the marked topic now; 0 when the mark is empty or its topic
  // is gone (the mark is then emptied).
  int Line(int mark, const TOutline& outline);
  std::intptr_t Record(int mark) const;
  const std::string& Title(int mark) const;

 private:
  struct TMark {
    std::intptr_t record = 0;
    bool set = false;
    std::string title;
  };
  std::array<TMark, kCount> marks_{};
};
