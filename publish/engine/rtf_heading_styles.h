#pragma once
// The paragraph styles of Word RTF headings, one per outline level, and the
// chapter numbers that numbered Word headings carry.
#include <functional>
#include <string>
#include <vector>

// Builds the ten styles over the font "arial" of the run's font list, which
// is added (in lower case) when the list has no Arial yet.
void BuildRtfHeadingStyles(std::vector<std::string>& fonts);

// The style prefix of a level (0 to 9; any other level gives level 0's).
std::string RtfHeadingStylePrefix(int level);

// A paragraph reset, the style prefix of a level, then the current heading
// number and a tab when one is set: what a heading paragraph starts with.
std::string GetRtfHeadingStyle(int level);

// The number the headings of the topic being written carry ("3.2"); empty
// for unnumbered headings.
void SetRtfHeadingNumber(const std::string& number);

// The chapter number of outline entry `index`: its position among the
// children of its parent, after its parent's number and ".", from the first
// level under the project (level 2). `levelOf` gives the level of an entry;
// entries run from 1 (the project) to `index`.
std::string OutlineHeadingNumber(const std::function<int(int)>& levelOf, int index);
