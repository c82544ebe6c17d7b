#pragma once
// Which topics take part in the output being published, the titles as pages
// show them, and the vocabulary of compile-time conditions that the condition
// chooser, the topic-filter editor and the script views offer.
#include <string>

class TStringList;

// The fourteen output and topic-kind symbols ("_HLP_" ... "_APERCU_"),
// appended without a duplicate test.
void AddOutputConditionSymbols(TStringList& list);
// The project's symbols: "VERSION<=" and "VERSION_TOPIC<=" with the project's
// major.minor, one "WINDOW=" per window, the user symbols of the project's
// condition list, "_WEB_", "PROJET=" + name, "THEME=", "PROFIL=", "_RSS_",
// "LANG-FIRST", one "LANG-" + code per language, "STATUT".
void AddProjectConditionSymbols(TStringList& list);
// The topic properties the system reads itself, each added unless the list
// holds it already.
void AddReservedTopicPropertyNames(TStringList& list);

// True unless the project version is lower than the topic's (major, minor,
// build compared in order as integers; a missing or bad part is 0).
bool IsTopicVersionIncluded(const std::string& title);
// The topic takes part in the current output: its version is included, the
// store knows it, its compile flag is set and the run publishes it.
bool IsTopicIncludedInOutput(const std::string& title);
// True when B is A or one of the siblings that follow A in the topic outline
// (both read as first-language titles).
bool IsTopicInSiblingChain(const std::string& a, const std::string& b);
// The title in the active language, cut before the title separator (the first
// character of "RRTitre" of "CONFIG", default "$"; nothing is cut when empty).
std::string GetTopicTitle(const std::string& title);

// Two versions "major.minor.build" compared part by part: below 0 when a < b.
int CompareVersions(const std::string& a, const std::string& b);
