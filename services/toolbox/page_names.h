#pragma once
// Page names of the open project's topics in the outputs.
//
// Declared here with the least its callers need: the page-name routines do
// not exist yet, so no topic has a page. They will name each topic's HTML
// file from its title or number, the output folder and the language, and keep
// the answers in the project object's page-path cache.
#include <string>

// The HTML file of the topic on tree line `index` + 1; empty when none.
std::string GetTopicHtmlFileNameByIndex(int index);
