#pragma once
// TStoreResult: what a store, project-file or project routine answers when it
// may fail in a way the author should hear about. The routine never shows the
// message itself; the caller in the ui decides whether and how to show it.
#include <string>
#include <utility>

struct TStoreResult {
  bool Ok = true;
  std::string Message;  // French, as shown to the author; empty when Ok

  static TStoreResult Success() { return {}; }
  static TStoreResult Failure(std::string message = {}) { return {false, std::move(message)}; }
  explicit operator bool() const { return Ok; }
};
