#pragma once
// The screen background of a topic's page: a grid of fifteen rows of up to
// eight tiled pictures, chosen by the topic's background number among the
// project's background definitions, with the page's left margin; and the
// holder's cache of the pictures it paints.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "topic/pictures/picture_loader.h"

inline constexpr int kBackgroundRows = 15;
inline constexpr int kBackgroundColumns = 8;
// A holder keeps at most 99 background pictures over its life: each costs 4
// of a budget of 400 that freeing them does not give back.
inline constexpr int kBackgroundPictureBudget = 400;
inline constexpr int kBackgroundPictureCost = 4;

struct TBackgroundCell {
  int Picture = -1;  // index in the project's picture list; -1 for an empty cell
  int Across = 1;    // times the picture is repeated across
  int Down = 1;      // times it is repeated down
};

struct TTopicBackground {
  std::array<std::array<TBackgroundCell, kBackgroundColumns>, kBackgroundRows> Grid{};
  std::map<std::string, std::unique_ptr<TOPicture>> Pictures;
  int BudgetUsed = 0;
};

// The left margin of the page being laid out, which the layout of a topic
// reads: the margin of the background last loaded, or without a background 0
// when the topic's margin value is 1 and 10 otherwise. One value for the
// program, as only one page is laid out at a time.
int PageLeftMargin();
void SetPageLeftMargin(int margin);
