#pragma once
// The condition lists of the built-ins: items separated by ";", each a
// compile-time condition (a name, "!" and a name, or a name, an operator and
// a value). The list holds when every item holds; evaluation stops at the
// first item that does not. An empty list holds.
#include <string>

// For the topic being published (or previewed).
bool ConditionListHolds(const std::string& list);
// For the named topic during a publication; in a preview the topic is
// ignored and the items are evaluated without the topic-kind symbols.
bool TopicConditionListHolds(const std::string& list, const std::string& topic);
