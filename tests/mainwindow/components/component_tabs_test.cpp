/*
 * Checks that MergeNewComponents folds a composants.ini.new update into the SYSTEM.VRN component
 * catalogue and then deletes the update. It also checks that LoadComponentTabs opens the merged
 * catalogue into the global ComponentsIni. Sections the update does not mention, like Texte and
 * the shortcuts section, come through unchanged, and a second merge with no update leaves the
 * file's bytes as they were.
 */
#include "mainwindow/components/component_tabs.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "mainwindow/main_state.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

// Gathers every value of one section, in the order ReadValues puts them into the list, so that a
// whole section can be compared with one vector.
std::vector<std::string> Values(TIniFile32& ini, const std::string& section) {
  TStringList list;
  ini.ReadValues(section, list);
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(ComponentTabsTest, UpdateAddsWhatTheCatalogueLacksThenGoes) {
  TempDir dir;
  const std::string folder = dir / "SYSTEM.VRN/";
  WriteBytes(folder + "composants.ini",
             "[scripts.tabs]\r\np0=Texte\r\np1=Images\r\n[Texte]\r\nc0=gras.spr\r\nc1=note.spr\r\n"
             "[Images]\r\nc0=galerie.spr\r\n[::Raccourcis.Composants.Vrn::]\r\ngras.spr=C:66\r\n");
  // The update uses its own key names (t0, a, b, x), but the merge renumbers with the catalogue's
  // prefixes. Multimedia becomes p2 after Texte and Images, carrousel.spr becomes c1 after
  // galerie.spr, and GALERIE.spr is matched to galerie.spr despite the case and is not added
  // again.
  WriteBytes(folder + "composants.ini.new",
             "[scripts.tabs]\r\nt0=Images\r\nt1=Multimedia\r\n[Images]\r\na=GALERIE.spr\r\nb=carrousel.spr\r\n"
             "[Multimedia]\r\nx=video.spr\r\n");
  MergeNewComponents(dir.Path());
  EXPECT_FALSE(FileExists(folder + "composants.ini.new"));
  TIniFile32 ini(folder + "composants.ini");
  EXPECT_EQ(Values(ini, "scripts.tabs"), (std::vector<std::string>{"Texte", "Images", "Multimedia"}));
  EXPECT_EQ(ini.ReadString("scripts.tabs", "p2", ""), "Multimedia");
  EXPECT_EQ(Values(ini, "Images"), (std::vector<std::string>{"galerie.spr", "carrousel.spr"}));
  EXPECT_EQ(ini.ReadString("Images", "c1", ""), "carrousel.spr");
  EXPECT_EQ(Values(ini, "Multimedia"), std::vector<std::string>{"video.spr"});
  EXPECT_EQ(Values(ini, "Texte"), (std::vector<std::string>{"gras.spr", "note.spr"})) << "untouched";
  EXPECT_EQ(ini.ReadString("::Raccourcis.Composants.Vrn::", "gras.spr", ""), "C:66");

  // Without an update nothing changes; loading opens the catalogue.
  const std::string before = ReadBytes(folder + "composants.ini");
  MergeNewComponents(dir.Path());
  EXPECT_EQ(ReadBytes(folder + "composants.ini"), before);
  LoadComponentTabs(dir.Path(), nullptr);
  ASSERT_NE(ComponentsIni, nullptr);
  EXPECT_EQ(ComponentsIni->ReadString("Texte", "c0", ""), "gras.spr");
  // ComponentsIni is a global that LoadComponentTabs fills, so the test frees and nulls it to
  // leave no dangling catalogue for later tests.
  delete ComponentsIni;
  ComponentsIni = nullptr;
}

}  // namespace
