// Any bytes as a style sheet on disk, read the ways the program reads sheet
// files: a sheet loaded, appended, merged and re-read from its file, the
// publication's sheets loaded from the project's list (with a medium and
// conditions), and a variables file. Nothing crashes, hangs or reads out of
// bounds, and a sheet saved to its file loads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "publish/engine/def_css.h"
#include "services/files/file_routines.h"
#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = FuzzScratchFolder("cssfile");
  const std::string path = folder + "principal.css";
  WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));

  THtmlCss css;
  css.LoadFromFile(path);
  css.AppendFromFile(path);
  css.MergeFromFile(path);
  css.ReparseWithFile(path);
  const std::string saved = folder + "copie.css";
  css.SaveToFile(saved, false);
  THtmlCss again;
  again.LoadFromFile(saved);
  again.GetText();

  TDefCss sheets;
  sheets.LoadSheets({{"principal.css", "print", "lt IE 7", "HTML"}, {path, "", "", ""}, {".cache", "", "", ""}},
                    folder);
  sheets.GetLinkTags("");
  LoadCssVarFile(path);
  return 0;
}
