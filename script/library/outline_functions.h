#pragma once
// What the outline built-ins share with the other built-ins over the project.
#include <string>

#include "script/engine/native_registry.h"

// The outline line (from 1, the project line being 1; 0 the invisible root)
// of a topic number, a number below -2 or past the last topic meaning topic 0.
int OutlineLineOfNumber(int number);
// The outline text of a line; empty for the root or a line past the outline.
std::string OutlineTextAt(int line);
// The outline text of a topic argument: a text is the title itself, a
// number designates the topic at that place of the outline.
std::string TopicTitleArgument(const TVariant& value);
// The outline text of the current topic: the topic being published or shown,
// else, while the generated topics are written, the generated topic's name.
std::string CurrentTopicTitle();

// Switches GetNum, GetTitre and GetTitreReel to their forms that read the
// publication variables "_RSS_NUM" and "_RSS_TITLE" (on) or back (off).
void UseRssOutlineFunctions(bool on);

// RSS mode: the RSS forms of the outline built-ins and the publication
// variable "_RSS_" set to "true" (on), or the ordinary forms and no "_RSS_".
// The compile-state reset ends it, so a failed run never leaves it on.
void SetRssMode(bool on);
