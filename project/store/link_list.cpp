#include "project/store/link_list.h"

std::string GetNoSourcePrefix(const std::string& title) { return "<<GBL()>><<GBL(END)>>"; }

std::string GetStoreNoSourceRefs(const std::string& storeFile, int n) { return std::string(); }

void UnregisterLinksOf(int record) {}
