#pragma once
// The renderers of every code the program registers (text, pictures, links),
// for the life of the object; those in place before come back after. Engine
// tests run without them (the program's composition root registers them), and
// without them font runs, pictures and links write nothing.
#include <utility>
#include <vector>

#include "publish/engine/markup_interpreter.h"
#include "publish/links/jumps.h"
#include "publish/renderers/text_renderers.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/markup_grammar.h"

class TProgramRenderers {
 public:
  TProgramRenderers() {
    for (int kind = 0; kind <= mk::Verbatim; ++kind) {
      TCodeRenderer previous = RegisterCodeRenderer(kind, nullptr);
      if (!previous) continue;
      RegisterCodeRenderer(kind, previous);
      saved_.emplace_back(kind, std::move(previous));
    }
    RegisterTextAndPictureRenderers();
    RegisterLinkRenderers();
  }
  ~TProgramRenderers() {
    for (int kind = 0; kind <= mk::Verbatim; ++kind) RegisterCodeRenderer(kind, nullptr);
    for (const auto& [kind, renderer] : saved_) RegisterCodeRenderer(kind, renderer);
    SetImageNameSanitizer(nullptr);
  }
  TProgramRenderers(const TProgramRenderers&) = delete;
  TProgramRenderers& operator=(const TProgramRenderers&) = delete;

 private:
  std::vector<std::pair<int, TCodeRenderer>> saved_;
};
