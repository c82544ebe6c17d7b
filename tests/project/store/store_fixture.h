#pragma once
// A project in a temporary folder, opened through the topic store with its own
// headless view. The project file is stood in for by a small file of the
// outline's lines and record numbers, so that a project can be closed and
// opened again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/test_support.h"
#include "project/store/end_of_body.h"
#include "project/store/project_file.h"
#include "project/store/store_host.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/text/encoding.h"

class StoreFixture : public ::testing::Test {
 protected:
  // The project file: lines "record<TAB>...<TAB>title" (the record number, then
  // one tab per level), "#" and the head of the deleted chain, "@" and a
  // global page's name=number.
  class TOutlineFile : public TProjectFileAccess {
   public:
    void WriteProjectFile(const std::string& file) override {
      std::string out;
      TOutline& o = TopicStore().IndexRubrique;
      for (int i = 1; i <= o.ItemCount(); ++i)
        out += IntToStr(o.Items(i)->Data) + std::string(static_cast<std::size_t>(o.Items(i)->Level()), '\t') +
               o.Items(i)->Text() + "\r\n";
      out += "#" + IntToStr(GetDeletedChainHead()) + "\r\n";
      for (int i = 0; i < GlobalPages().Names.Count(); ++i) out += "@" + GlobalPages().Names[i] + "=" + GlobalPages().Numbers[i] + "\r\n";
      WriteBytes(file, out);
    }
    TStoreResult ReadProjectFile(const std::string& file) override {
      TStringList lines;
      lines.LoadFromFile(file);
      TOutline& o = TopicStore().IndexRubrique;
      TOutline& x = TopicStore().tslindex;
      o.Clear();
      x.Clear();
      std::vector<int> open;
      for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line[0] == '#') {
          SetDeletedChainHead(StrToIntDef(line.substr(1), -1));
          continue;
        }
        if (line[0] == '@') {
          const std::size_t eq = line.find('=');
          GlobalPages().Names.Add(line.substr(1, eq - 1));
          GlobalPages().Numbers.Add(line.substr(eq + 1));
          continue;
        }
        std::size_t tab = line.find('\t');
        const int data = StrToIntDef(line.substr(0, tab), 0);
        std::size_t level = 0;
        while (tab + level < line.size() && line[tab + level] == '\t') ++level;
        open.resize(level - 1);
        const int parent = open.empty() ? 0 : open.back();
        const int item = o.AddChild(parent, line.substr(tab + level), data);
        x.AddChild(parent, IntToStr(data), data);
        open.push_back(item);
      }
      return TStoreResult::Success();
    }
    // The records the stand-in file names: its topics' and global pages'.
    bool CheckProjectFile(const std::string& file, std::vector<int>& records) override {
      TStringList lines;
      lines.LoadFromFile(file);
      records.clear();
      for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        const int n = line[0] == '@' ? StrToIntDef(line.substr(line.find('=') + 1), -1)
                                     : StrToIntDef(line.substr(0, line.find('\t')), -1);
        if (n >= 0) records.push_back(n);
      }
      return true;
    }
  };

  TempDir dir;
  TTopicStoreView view;
  std::string base;
  TOutlineFile projectFile;

  // The store asks no project object of its own (the run's host answers as
  // when there is none); a test that needs answers installs its own host for
  // its duration (TInstalled).
  void SetUp() override {
    SetTopicStoreView(&view);
    SetProjectFileAccess(&projectFile);
    InitTopicStore();
    SetForceSave(false);
    base = dir / "Aide";
    ASSERT_TRUE(OpenTopicStore(base));
  }

  void TearDown() override {
    CloseTopicStore();
    GlobalPages().Clear();
    TextStack().Clear();
    SetTopicStoreView(nullptr);
    SetProjectFileAccess(nullptr);
    SetAppIni(nullptr);
    EndOfBodyMarking = false;
  }

  // Saves and closes the project, then opens it again.
  void Reopen() {
    CloseProjectStore();
    ASSERT_TRUE(OpenTopicStore(base));
  }

  int Add(const std::string& title, const std::string& text = "", int node = 1, TNewTopic t = {}) {
    TStringList lines;
    lines.SetText(text);
    t.Lines = text.empty() ? nullptr : &lines;
    return AddTopic(title, node, title, t);
  }

  // Adds a topic whose text is exactly `text` (no line ends added).
  int AddExact(const std::string& title, const std::string& text, int node = 1) {
    const int item = Add(title, "", node);
    EXPECT_TRUE(WriteTopicText(title, text));
    return item;
  }

  std::string StoreBytes() { return ReadBytes(base + ".HDT"); }

  static std::string Markup(std::size_t n, unsigned seed = 1) {
    std::mt19937 rng(seed);
    static const char* words[] = {"<<FNT(Arial,10,-,G)>>", "rubrique ", "lien ", "texte ", "\r\n", "\xE9", "<<BMP(C,a.png)>>"};
    std::string s;
    while (s.size() < n) s += words[rng() % 7];
    s.resize(n);
    return s;
  }
};
