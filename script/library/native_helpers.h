#pragma once
// What the built-in functions of the script library share: reading their
// arguments, ending the script with an error that names the built-in, and
// the values they return.
#include <string>

#include "platform/vcl/classes.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_errors.h"

namespace scriptlib {

inline constexpr std::uint8_t V = psValue;
inline constexpr std::uint8_t R = psVar;
inline constexpr std::uint8_t A = psArray;

// An argument as text.
inline std::string Text(TNativeCall& c, int i) { return c.Arg(i).ToString(); }

// Ends the running script with "<built-in> : <message>".
[[noreturn]] void Fail(const TNativeCall& c, const std::string& message);
// The built-in's name as errors show it.
std::string NameOf(const TNativeCall& c);

// The string list a script made (a list object of the run), or nullptr for
// any other value.
TStringList* ScriptStringList(const TVariant& value);

// What procedures and functions "returning an empty value" give back.
inline TVariant Nothing() { return TVariant(); }

}  // namespace scriptlib
