#pragma once
// The compilation state that the topic parser shares with the publication:
// conditions, the fixed-zone and global-block flags and what component files
// contribute to a topic. ResetCompileState (compile_state_reset.h) clears the
// flags.
#include <string>

// Set by "DEBUT ZONE FIXE" / "FIN ZONE FIXE" and by "GBL()" / "GBL(END)" while
// a topic is parsed; read by the publication.
extern bool FixedZoneFlag;
extern bool GlobalBlockFlag;

// The kind of the topic being shown or compiled, set when a topic is loaded;
// the topic-kind symbols of conditions read it.
extern int ShownTopicKind;

// One compile-time condition: a symbol, "!" and a symbol, or a symbol, an
// operator and a value.
// Stand-in: no output, version, window, project, profile, status or language
// symbol is defined: a symbol does not hold, its negation does, and a
// comparison does not.
bool EvalCondition(const std::string& condition);

// The text a component file contributes to a topic (script_pool.cpp): a
// ".spr" script is run on a pooled interpreter with the parameters
// ("_name_=" and its lower-cased name, then the comma-separated items) and
// gives its output, or kScriptErrorMarker when it fails; its run is counted
// while side effects are on. Other files give their text; a missing file
// gives an empty text.
std::string IncludeScriptOrSource(const std::string& file, const std::string& parameters);
