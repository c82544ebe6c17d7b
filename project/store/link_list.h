#pragma once
// The compile prefix of topics and the bookkeeping of links between records,
// which the link list of the project keeps.
#include <string>

// The markup put before a topic's text when it is shown or published: the
// global block with the components shown on every page without source, then
// the topic's own ones.
// Stand-in: the empty global block "<<GBL()>><<GBL(END)>>"; the settings
// store that lists those components is not read.
std::string GetNoSourcePrefix(const std::string& title);
// The two groups of "<<REF(...)>>" references of another project's settings
// store (the store file's name with ".rvr") for record n.
// Stand-in: none.
std::string GetStoreNoSourceRefs(const std::string& storeFile, int n);
// Removes the link-list entries of a record, turning the links to it back into
// their captions in the topics that hold them.
// Stand-in: nothing; nothing fills the link list.
void UnregisterLinksOf(int record);
