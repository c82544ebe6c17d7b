#pragma once
// Whether the maker publishes a newer version of the program than the one
// running. The published version is a short text file holding four numbers
// separated by "." (for example "2.0.0.0"); its address is the setting
// "VERSION-URL" of the section "CONFIG" of the application INI, and with no
// address set no request is ever made.
#include <string>

// True when `published` is a later version than `program`: the four numbers
// compared in order, the first that differs deciding (2.0.0.0 is later than
// 1.5.0.3; 7.9.0.35 than 7.9.0.34; equal versions are not). Missing parts and
// parts that are not numbers read as 0.
bool IsPublishedVersionNewer(const std::string& published, const std::string& program);

// Fetches at most 1024 bytes from the address and compares them, lower-cased,
// with the program's version. False when the address is empty (no request),
// or when the file cannot be fetched.
bool CheckForNewVersion(const std::string& url, const std::string& programVersion);
// The same with the address of the application INI and the program's own version.
bool CheckForNewVersion();
