#pragma once
// Font specifications and font runs: the text enrichment dialog in its three
// uses, and the cutting of its answer into FNT codes.
#include <optional>
#include <string>

// CONFIG "Fonte Util.": the last specification confirmed, with its ":".
std::string LastFontSpec();

// The dialog over a run text ("spec:text"), a bare specification or nothing
// (std::nullopt): the new run text (the bare specification when nothing was
// passed); '' on Cancel. With an input, the confirmed specification and ":"
// become "Fonte Util.".
std::string EditFontRun(const std::optional<std::string>& input);
// The specification of a style (no text): the new specification, with the
// class and "." in front when one is chosen; '' on Cancel. Stores it in
// "Fonte Util.".
std::string EditFontSpecStyled(const std::string& spec, const std::string& caption, const std::string& styleName);
std::string EditFontSpec(const std::string& spec, const std::string& caption);
// EditFontRun cut into FNT codes of at most 240 characters of arguments.
std::string BuildFontRuns(const std::optional<std::string>& input);
