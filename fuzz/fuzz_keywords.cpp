// Any bytes as a project's keyword file (".KEY"): loading it for the first
// language and for a second one, listing and querying the keywords, editing
// them and writing the file back never crash or hang; and the written form is
// stable: the file written from what was read, read again and written again,
// comes out the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "project/containers/keyword_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"

namespace {
void Query(TkaskVrKeyWord& store) {
  for (int i = 0; i < store.KeyWordCount() && i < 16; ++i) {
    const std::string keyWord = store.GetKeyWordName(i);
    if (const TStringList* topics = store.GetKeyWordTopics(keyWord))
      for (int t = 0; t < topics->Count() && t < 4; ++t)
        if (TkaskTopicKeyWord* topic = store.FindTopic((*topics)[t]))
          for (int k = 0; k < topic->Count(); ++k) topic->GetGroup(k), topic->GetSubKeyWord(k);
  }
  store.GetKeyWordsText();
  store.GetKeyWordName(-1);
  store.GetKeyWordName(store.KeyWordCount());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string f = FuzzScratchFolder("key");
    return f;
  }();
  const std::string file = folder + "Projet.KEY";
  WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));

  for (const char* language : {"", "en"}) {
    TkaskVrKeyWord store;
    store.Language = language;
    store.LoadFromFile(file);
    Query(store);
    std::string first;
    store.SaveToText(first);

    TkaskVrKeyWord again;
    again.Language = language;
    again.LoadFromText(first);
    std::string second;
    again.SaveToText(second);
    TkaskVrKeyWord third;
    third.Language = language;
    third.LoadFromText(second);
    std::string last;
    third.SaveToText(last);
    if (last != second) __builtin_trap();

    // Edits, then the file rewritten in place and read back.
    if (store.KeyWordCount() > 0) {
      const std::string keyWord = store.GetKeyWordName(0);
      if (const TStringList* topics = store.GetKeyWordTopics(keyWord); topics != nullptr && topics->Count() > 0)
        store.RemoveTopicKeyWord((*topics)[0], keyWord);
      store.DeleteKeyWord(store.GetKeyWordName(store.KeyWordCount() / 2));
    }
    store.AddKeyWordList("Accueil", "un,deux,,trois", "sous", "groupe");
    store.SaveToFile(file);
    TkaskVrKeyWord saved;
    saved.Language = language;
    saved.LoadFromFile(file);
    Query(saved);
  }
  return 0;
}
