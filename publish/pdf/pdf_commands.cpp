// The "PDF" code, image-map links and web addresses of the PDF topic renderer.
#include "publish/pdf/pdf_commands.h"

#include <array>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "publish/engine/glossary_links.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/toolbox/winhelp_macros.h"

namespace {

// The seven parameters of a command; those missing are empty, those past the
// seventh are not read.
std::vector<std::string> SplitParameters(const std::string& text) {
  // A command with fewer than seven parameters gets empty strings for the rest, so any parameter
  // index up to seven can be read and a missing one reads 0 through n().
  std::vector<std::string> parts = SplitText(text, ',');
  parts.resize(7);
  return parts;
}

}  // namespace

void RunPdfCommand(TPdf& writer, const std::string& arguments, const TPdfCommandPlace& place,
                   const TPdfCommandHost& host) {
  // Commands are matched on the lower-cased text, so "BREAK" and "break" are the same command.
  const std::string args = LowerCase(arguments);
  if (args == "break") {
    // The shortening is body height plus page top minus the item's y: 700 + 1000 − 1300 gives 400.
    if (host.BreakPage) host.BreakPage(writer.GetBodyHeight() + place.PageTop - place.Y);
    return;
  }
  if (args == "breakon" || args == "breakoff") {
    if (host.BreaksAllowed != nullptr) *host.BreaksAllowed = args == "breakon";
    return;
  }
  const std::size_t colon = args.find(':');
  // Without a colon, substr up to npos keeps the whole text, so the command is the whole
  // lower-cased text and the parameter text stays empty.
  const std::string command = args.substr(0, colon);
  // The parameters keep their case: a text drawn by "text" is the author's.
  const std::string params = colon == std::string::npos ? std::string() : arguments.substr(colon + 1);
  const std::vector<std::string> p = SplitParameters(params);
  // Parameters are counted from 1: n(1) reads the first one, trimmed.
  auto n = [&](int k) { return StrToIntZero(Trim(p[static_cast<std::size_t>(k - 1)])); };
  auto c = [&](int k) { return static_cast<TColor>(n(k)); };
  if (command == "dashline") {
    int x1 = place.X + 10;
    // The start is rounded up to an even x: an item at 13 starts at 23, then 24.
    if (x1 % 2 != 0) ++x1;
    writer.ForgetStrokeColor();
    writer.SetStrokeColor(writer.TextColor);
    const int y = place.Y + place.Height - place.Ascent - place.PageTop - 5;
    // The last argument reads the whole parameter text as one number, not just the first
    // parameter.
    writer.DashLine(x1, y, 3, 1, y, StrToIntZero(Trim(params)));
  } else if (command == "text") {
    // The drawn text is the third parameter; the first two give its x and y.
    const std::string text = host.Substitute ? host.Substitute(p[2]) : p[2];
    writer.TextLineAt(text, n(1), 0, n(2));
  } else if (command == "fcolor") {
    writer.SetTextColor(c(1));
  } else if (command == "fsize") {
    writer.SetFontSize(n(1));
  } else if (command == "font") {
    writer.SetFont(LowerCase(Trim(p[0])), LowerCase(Trim(p[1])), n(3));
  } else if (command == "line") {
    writer.Line(n(1), n(2), n(3), n(4));
  } else if (command == "pencolor") {
    writer.SetStrokeColor(c(1));
  } else if (command == "pensize") {
    writer.SetLineWidth(n(1));
  } else if (command == "offset") {
    writer.SetOrigin(n(1), n(2));
  } else if (command == "fillrect") {
    // The parameters are passed in a different order: the sixth and then the fifth become the two
    // colours, and the fourth comes before the third.
    writer.FillRect(n(1), n(2), c(6), c(5), n(4), n(3));
  }
}

int AddImageMapLinks(TPdf& writer, const std::string& mapFile, int itemX, int itemY, int pageTop,
                     const TPdfTopicResolver& resolveTopic) {
  if (mapFile.empty() || !FileExists(mapFile)) return 0;
  // Read only: the author's map file is never written back, the jump macros
  // are made in memory.
  std::unique_ptr<TIniFile32> ini;
  try {
    ini = std::make_unique<TIniFile32>(mapFile);
  } catch (...) {
    // A map file that cannot be opened gives no link instead of an exception.
    return 0;
  }
  // Zones are the sections "Z1" to "Zn"; a missing count reads 0 and no zone is read.
  const int zones = ini->ReadInteger("Setup", "Nombre zones", 0);
  int added = 0;
  for (int k = 1; k <= zones; ++k) {
    const std::string section = "Z" + std::to_string(k);
    const int x = ini->ReadInteger(section, "X", 0);
    const int y = ini->ReadInteger(section, "Y", 0);
    const int w = ini->ReadInteger(section, "L", 0);
    const int h = ini->ReadInteger(section, "H", 0);
    // A zone is skipped only when all four of its numbers are below 1.
    if (x < 1 && y < 1 && w < 1 && h < 1) continue;
    std::string macro = MakeJumpMacro(ini->ReadString(section, "Macro", ""));
    // Only what follows the first '!' is kept.
    if (const std::size_t bang = macro.find('!'); bang != std::string::npos) macro = macro.substr(bang + 1);
    std::string topic;
    if (resolveTopic) {
      const std::string target = ResolveMacroTarget(macro);
      if (!target.empty()) topic = resolveTopic(target);
      // The macro's own target is tried first, then the whole macro.
      if (topic.empty()) topic = resolveTopic(macro);
    }
    std::string target;
    bool web = false;
    if (!topic.empty()) {
      target = topic;
    } else if (macro.size() > 4 && macro.compare(0, 3, "EF(") == 0) {
      target = macro.substr(3, macro.size() - 4);
      web = true;
    }
    if (target.empty()) continue;
    // The link's y is the bottom of the zone less 4, relative to the page top.
    writer.AddLink(itemX + x, itemY + y + h - pageTop - 4, false, web, target, h, w);
    ++added;
  }
  return added;
}

std::string ConvertUrlsToLinks(const std::string& text) {
  std::string s = text;
  for (std::size_t at = s.find("<<&8217>>"); at != std::string::npos; at = s.find("<<&8217>>", at + 1))
    s.replace(at, 9, "'");
  if (s.empty()) return s;
  return LinkWebAddresses(s);
}
