/*
 * Handles intercepted browser links of the program's two schemes. The scheme is detected on the
 * upper-cased link, then the link is split at its first colon. "vadude:" names go to fixed help
 * pages or pass through as page paths. "vrscript:" names are checked, resolved to a ".chm" under
 * the work folder and handed to the current opener, which is an installed pointer or a static
 * default.
 */
#include "services/toolbox/help_links.h"

#include <utility>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/toolbox/help_topics.h"

namespace {

// The page of the help that shows shared content (its numeric context).
constexpr int kSharedContentHelpContext = 145;

// Null means the static default in HelpFileOpener is used; the pointee is not owned and must stay
// alive while installed.
THelpFileOpener* installedOpener = nullptr;

// The fixed names are matched upper-cased, but any other name is passed on in its original case,
// as a page path.
void ShowVadudePage(const std::string& rest) {
  const std::string key = UpperCase(rest);
  if (key == "CONTENU-PARTAGE") {
    ShowHelpContext(kSharedContentHelpContext);
  } else if (key == "OBJET-ASSOCIE") {
    ShowHelpPage("html/proprietes_de_la_rubrique.htm#OBJET_ASSOCIE");
  } else if (key == "CSS") {
    ShowHelpPage("html/feuilles_de_style_css.htm");
  } else if (key == "SEARCH") {
    ShowHelpPage("html/moteur_de_recherche_site_web.htm");
  } else if (key == "KEY") {
    ShowHelpPage("html/mots_clefs.htm");
  } else {
    ShowHelpPage(rest);
  }
}

}  // namespace

bool IsPlainScriptHelpName(const std::string& name) {
  // Dots are allowed, so ".." has to be refused separately; slashes already fail the character
  // test.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void THelpFileOpener::OpenHelpFile(const std::string& file) { ShellOpenProcess(file, ""); }

THelpFileOpener& HelpFileOpener() {
  static THelpFileOpener shellOpener;
  return installedOpener != nullptr ? *installedOpener : shellOpener;
}

void SetHelpFileOpener(THelpFileOpener* opener) { installedOpener = opener; }

bool HandleHelpLink(const std::string& link) {
  const std::string upper = UpperCase(link);
  if (upper.find("VADUDE:") == std::string::npos && upper.find("VRSCRIPT:") == std::string::npos) return false;
  // A colon always exists here, since both markers contain one.
  const std::size_t colon = link.find(':');
  const std::string scheme = link.substr(0, colon);
  const std::string rest = link.substr(colon + 1);
  if (SameText(scheme, "VADUDE")) {
    ShowVadudePage(rest);
  } else if (SameText(scheme, "VRSCRIPT")) {
    if (IsPlainScriptHelpName(rest)) {
      const std::string file = WorkFolder() + "SYSTEM.VRN/SCRIPT/" + rest + ".chm";
      // A missing file is ignored silently; the link still counts as handled.
      if (FileExists(file)) {
        HelpFileOpener().OpenHelpFile(file);
      }
    }
  }
  return true;
}
