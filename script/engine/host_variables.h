#pragma once
// Host-bound variables: variables that a script reads and writes by name but
// whose storage lives in the host. Each variable set answers names with
// identifiers at compile time and reads and writes values by identifier at
// run time. Compiled programs refer to a set by its index, which the virtual
// machine checks on every use (a set removed since the compilation gives a
// script error).
//
// The engine registers one set, "__InternalVar", holding the host-bound
// "Result": one value shared by every program and run, initially unassigned.
#include <functional>
#include <string>
#include <vector>

#include "script/engine/script_value.h"

using TVarLookup = std::function<int(const std::string& name)>;  // identifier, or -1
using TVarRead = std::function<TVariant(int id)>;
using TVarWrite = std::function<void(int id, const TVariant& value)>;

// `host`: the set answers only for that host (a TRScript) when `ownHost` is set.
void RegisterVariableSet(const std::string& name, bool ownHost, const void* host, TVarRead read, TVarWrite write,
                         TVarLookup lookup);
void UnregisterVariableSet(const std::string& name);
// Tries the sets from the last registered to the first, skipping sets that
// belong to another host.
bool FindHostVariable(const std::string& name, const void* host, int& setIndex, int& id);
int HostVariableSetCount();
std::vector<std::string> HostVariableSetNames();
// Run-time access; EScriptError when the set no longer exists.
TVariant ReadHostVariable(int setIndex, int id);
void WriteHostVariable(int setIndex, int id, const TVariant& value);

// The value of the host-bound "Result".
TVariant& InternalResult();
// Registers "__InternalVar" once.
void RegisterInternalVariables();
