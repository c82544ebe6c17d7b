// Object properties: the sections of the properties file, the look-up chain
// (topic, project default, compile variable), the cache and its miss marker,
// titles the store does not hold, the escapes, and the text cache.
#include <gtest/gtest.h>

#include <map>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/compile_variables.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/object_values.h"
#include "services/toolbox/text_cache.h"
#include "services/toolbox/value_cache.h"

namespace {

class ObjectProperties : public ::testing::Test {
 protected:
  // The project object of the test: its properties file, its topics and its cache.
  class TTestProject : public TObjectPropertyLinks {
   public:
    explicit TTestProject(ObjectProperties& test) : test_(test) {}
    TIniFile32* PropertiesFile() override { return test_.ini.get(); }
    int TopicRecord(const std::string& title) override {
      auto it = test_.records.find(title);
      return it == test_.records.end() ? -1 : it->second;
    }
    TValueCache* Cache() override { return &test_.cache; }

   private:
    ObjectProperties& test_;
  };

  void SetUp() override {
    file = dir / "Aide.BRO";
    ini = std::make_unique<TIniFile32>(file);
    saved_ = &ObjectPropertyLinks();
    SetObjectPropertyLinks(&project_);
  }
  void TearDown() override {
    SetObjectPropertyLinks(saved_);
    CompileVariables().Clear();
  }
  // The file as another reader sees it.
  std::string OnDisk(const std::string& section, const std::string& key) {
    TIniFile32 other(file);
    return other.ReadString(section, key, "<absent>");
  }

  TempDir dir;
  std::string file;
  std::unique_ptr<TIniFile32> ini;
  std::map<std::string, int> records{{"Accueil", 0}, {"Installation", 7}};
  TValueCache cache;

 private:
  TTestProject project_{*this};
  TObjectPropertyLinks* saved_ = nullptr;
};

TEST_F(ObjectProperties, ValuesAreStoredOnOneLineAndReadBack) {
  struct Case {
    const char* value;
    const char* stored;
  } cases[] = {
      {"simple", "simple"},
      {"deux\r\nlignes", "deux%13%10lignes"},
      {"a=b", "a%$%b"},
      {"virgule, gardee", "virgule, gardee"},
      {"=\r\n=", "%$%%13%10%$%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteObjectProperty("Installation", "_TITLE_", c.value);
    EXPECT_EQ(OnDisk("objets.7", "_TITLE_"), c.stored);
    cache.Clear();
    EXPECT_EQ(ReadObjectProperty("Installation", "_TITLE_"), c.value);
  }
}

TEST_F(ObjectProperties, TopicValueThenProjectDefaultThenCompileVariable) {
  WriteObjectProperty("", "_LANG_", "fr");
  WriteObjectProperty("Installation", "_LANG_", "en");
  CompileVariables().SetValue("_RSS_", "oui");
  EXPECT_EQ(OnDisk("objets.", "_LANG_"), "fr");
  EXPECT_EQ(ReadObjectProperty("Installation", "_LANG_"), "en");
  EXPECT_EQ(ReadObjectProperty("Accueil", "_LANG_"), "fr");
  EXPECT_EQ(ReadObjectProperty("", "_LANG_"), "fr");
  EXPECT_EQ(ReadObjectProperty("Accueil", "_RSS_"), "oui");
  EXPECT_EQ(ReadObjectProperty("Accueil", "_ABSENT_"), "");
  // A default holding "=" reads back with it.
  WriteObjectProperty("", "#fond", "a=b");
  EXPECT_EQ(ReadObjectProperty("Accueil", "#fond"), "a=b");
}

TEST_F(ObjectProperties, EveryAnswerIsCachedMissesToo) {
  ini->WriteString("objets.7", "_TITLE_", "Titre");
  EXPECT_EQ(ReadObjectProperty("Installation", "_TITLE_"), "Titre");
  EXPECT_EQ(ReadObjectProperty("Installation", "_NONE_"), "");
  EXPECT_EQ(cache.GetValue("Installation._TITLE_"), "Titre");
  EXPECT_EQ(cache.GetValue("Installation._NONE_"), kNilProperty);
  // Changed behind the store's back: the cache answers until it is emptied.
  ini->WriteString("objets.7", "_TITLE_", "Autre");
  ini->WriteString("objets.7", "_NONE_", "trouve");
  EXPECT_EQ(ReadObjectProperty("Installation", "_TITLE_"), "Titre");
  EXPECT_EQ(ReadObjectProperty("Installation", "_NONE_"), "");
  cache.Clear();
  EXPECT_EQ(ReadObjectProperty("Installation", "_TITLE_"), "Autre");
  EXPECT_EQ(ReadObjectProperty("Installation", "_NONE_"), "trouve");
}

TEST_F(ObjectProperties, WritingAnEmptyValueDeletesTheKeyAndCachesTheMiss) {
  WriteObjectProperty("", "_FILEEXT_", "php");
  WriteObjectProperty("Installation", "_FILEEXT_", "htm");
  WriteObjectProperty("Installation", "_FILEEXT_", "");
  EXPECT_EQ(OnDisk("objets.7", "_FILEEXT_"), "<absent>");
  EXPECT_EQ(ReadObjectProperty("Installation", "_FILEEXT_"), "");
  cache.Clear();
  EXPECT_EQ(ReadObjectProperty("Installation", "_FILEEXT_"), "php");
  WriteObjectProperty("Installation", "", "rien");  // no name: nothing
  EXPECT_FALSE(ini->SectionExists("objets.") && ini->ValueExists("objets.", ""));
}

TEST_F(ObjectProperties, UnknownTitlesWriteNothingAndReadTheDefaults) {
  WriteObjectProperty("", "_PDF_BACKGROUND_", "fond.png");
  WriteObjectProperty("Inconnue", "_PDF_BACKGROUND_", "autre.png");
  WriteObjectProperty("Absente", "_TITLE_", "x");
  TStringList sections;
  ini->ReadSections(sections);
  EXPECT_EQ(sections.Text(), "objets.\r\n");
  EXPECT_EQ(ReadObjectProperty("Inconnue", "_PDF_BACKGROUND_"), "fond.png");
  EXPECT_EQ(ReadObjectProperty("Absente", "_TITLE_"), "");
  // Their answers are not kept: the topic may be made later.
  records["Absente"] = 9;
  ini->WriteString("objets.9", "_TITLE_", "Enfin");
  EXPECT_EQ(ReadObjectProperty("Absente", "_TITLE_"), "Enfin");
  TStringList list;
  EXPECT_EQ(ReadObjectProperties("Inconnue", &list), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ObjectProperties, ListingGivesTheStoredLinesAndForTopicsSavesOnce) {
  TStringList titles;
  titles.Add("Accueil");
  titles.Add("Inconnue");
  titles.Add("Installation");
  ini->AutoSave = true;
  WriteObjectPropertyForTopics(&titles, "_NOCOMP_", "_PDF_\r\n_HLP_");
  EXPECT_EQ(OnDisk("objets.0", "_NOCOMP_"), "_PDF_%13%10_HLP_");
  EXPECT_EQ(OnDisk("objets.7", "_NOCOMP_"), "_PDF_%13%10_HLP_");
  EXPECT_EQ(cache.GetValue("Inconnue._NOCOMP_"), "");
  WriteObjectProperty("Installation", "a", "x=y");
  TStringList list;
  list.Add("deja");
  EXPECT_EQ(ReadObjectProperties("Installation", &list), 2);
  EXPECT_EQ(list.Text(), "deja\r\n_NOCOMP_=_PDF_%13%10_HLP_\r\na=x%$%y\r\n");
  EXPECT_EQ(ReadObjectProperties("Installation", nullptr), 0);
  WriteObjectPropertyForTopics(nullptr, "_NOCOMP_", "x");
}

// A value holding a lone CR or LF (text from another system, a script's
// "\n") stays on its line: it can add no section or key to the file, and no
// other topic's property changes (the fuzzed file put a "[objets.2]" of its
// own before topic 2's section). Its line breaks read back as CR LF.
TEST_F(ObjectProperties, LineBreaksOfAValueStayOnItsLine) {
  WriteObjectProperty("Installation", "note", "garder");
  const struct {
    const char* value;
    const char* read;
  } cases[] = {
      {"a\n[objets.7]\nnote=perdue", "a\r\n[objets.7]\r\nnote=perdue"},
      {"b\r[objets.]\rdefaut=x", "b\r\n[objets.]\r\ndefaut=x"},
      {"c\r\n\nd\n\re", "c\r\n\r\nd\r\n\r\ne"},
  };
  for (const auto& c : cases) {
    WriteObjectProperty("Accueil", "texte", c.value);
    ini = std::make_unique<TIniFile32>(file);
    cache.Clear();
    EXPECT_EQ(ReadObjectProperty("Accueil", "texte"), c.read) << c.value;
    EXPECT_EQ(OnDisk("objets.7", "note"), "garder") << c.value;
    EXPECT_EQ(OnDisk("objets.", "defaut"), "<absent>") << c.value;
    TStringList sections;
    ini->ReadSections(sections);
    EXPECT_EQ(sections.Count(), 2) << c.value;
  }
}

// A NUL ends the properties file's text when it is read: a value holding one
// (the fuzzed file) lost every section after its own at the next opening. It
// is stored without it.
TEST_F(ObjectProperties, ANulOfAValueLosesNoOtherProperty) {
  WriteObjectProperty("Accueil", "texte", std::string("f\0[objets.]\r\ndefaut=x\0", 22));
  WriteObjectProperty("Installation", "note", "garder");
  ini = std::make_unique<TIniFile32>(file);
  cache.Clear();
  EXPECT_EQ(ReadObjectProperty("Accueil", "texte"), "f[objets.]\r\ndefaut=x");
  EXPECT_EQ(ReadObjectProperty("Installation", "note"), "garder");
  EXPECT_EQ(OnDisk("objets.", "defaut"), "<absent>");
}

TEST_F(ObjectProperties, WithoutAProjectObjectNothingIsReadOrWritten) {
  SetObjectPropertyLinks(nullptr);
  WriteObjectProperty("", "a", "b");
  EXPECT_FALSE(FileExists(file));
  CompileVariables().SetValue("a", "variable");
  EXPECT_EQ(ReadObjectProperty("", "a"), "variable");
  EXPECT_EQ(ReadObjectProperty("Accueil", "b"), "");
}

TEST(ObjectValueCodec, GeneralCodecEscapesCommasToo) {
  const std::string text = "a,b=c\r\nd";
  EXPECT_EQ(EncodeObjectValue(text), "a%44%b%$%c%13%10d");
  EXPECT_EQ(DecodeObjectValue(EncodeObjectValue(text)), text);
  EXPECT_EQ(EncodeObjectValue("cr\rlf\n"), "cr\rlf\n");
  EXPECT_EQ(EncodePropertyValue(text), "a,b%$%c%13%10d");
  EXPECT_EQ(DecodePropertyValue("a,b%$%c%13%10d"), text);
}

TEST(TextCache, KeyedByDigestWithLineBreaksKept) {
  ClearTextCache();
  EXPECT_EQ(GetCachedText("GLTP./p/aide.tbx"), "");
  PutCachedText("GLTP./p/aide.tbx", "un\r\ndeux");
  PutCachedText("GNIP./p/aide.tbx", "autre");
  EXPECT_EQ(GetCachedText("GLTP./p/aide.tbx"), "un\r\ndeux");
  PutCachedText("GLTP./p/aide.tbx", "remplace");
  EXPECT_EQ(GetCachedText("GLTP./p/aide.tbx"), "remplace");
  EXPECT_EQ(TextCacheKey("abc"), "900150983CD24FB0D6963F7D28E17F72");
  ClearTextCache();
  EXPECT_EQ(GetCachedText("GNIP./p/aide.tbx"), "");
}

}  // namespace
