#pragma once
// What the script benchmarks share: a program compiled once and run again
// and again, and Lua 5.4, their peer, a state with the standard libraries and
// a chunk loaded once and called again and again.
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "script/engine/script_facade.h"

// The compiled program of a source (the natives it calls registered first).
inline std::string CompileProgram(const std::string& source) {
  InitScriptEngine();
  TMemoryStream out;
  TRScriptiler compiler(source, out);
  compiler.Compile();
  return out.Bytes();
}

// One run without bounds.
inline void RunProgram(const std::string& bytes) {
  TBinProg prog{std::string_view(bytes)};
  prog.Run(0, TScriptRunLimits{0, nullptr});
}

struct Lua {
  lua_State* L = luaL_newstate();
  Lua() { luaL_openlibs(L); }
  ~Lua() { lua_close(L); }
  Lua(const Lua&) = delete;
  Lua& operator=(const Lua&) = delete;
  // Loads a chunk and leaves the function on the stack.
  void Load(const std::string& source) {
    if (luaL_loadbuffer(L, source.data(), source.size(), "bench") != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
      std::abort();
    }
  }
  // Calls the loaded chunk, its results dropped.
  void CallTop() {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
      std::abort();
    }
  }
};
