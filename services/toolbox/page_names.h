#pragma once
// Page names of the open project's topics in the outputs.
//
// Stand-in: no topic has a page; no HTML file name is made from a topic's
// title or number, the output folder and the language.
#include <string>

// The HTML file of the topic on tree line `index` + 1; empty when none.
std::string GetTopicHtmlFileNameByIndex(int index);
