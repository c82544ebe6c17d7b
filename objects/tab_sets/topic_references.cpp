/*
 * A call to RemoveTopicReferences returns at once and changes nothing.
 */
#include "objects/tab_sets/topic_references.h"

void RemoveTopicReferences(const std::string& title) {}
