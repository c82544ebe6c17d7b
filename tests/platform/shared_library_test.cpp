// Libraries opened on first use: entry points found by name, a missing
// library or entry point refused with the loader's reason, and the program's
// own modules refused with the French text the user reads.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "platform/vcl/program_module.h"
#include "platform/vcl/shared_library.h"
#include "services/text/encoding.h"

namespace {

// The file of the C library this test runs with: a library that surely loads.
std::string SharedLibraryTestLibc() {
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info), 0);
  return info.dli_fname != nullptr ? info.dli_fname : "";
}

}  // namespace

TEST(SharedLibrary, FindsEntryPointsOfAnOpenedLibraryAndRefusesTheRest) {
  TSharedLibrary library;
  EXPECT_FALSE(library.IsOpen());
  EXPECT_EQ(library.Symbol("gnu_get_libc_version"), nullptr);  // nothing open yet

  ASSERT_TRUE(library.Open(SharedLibraryTestLibc())) << library.LoaderError();
  EXPECT_TRUE(library.LoaderError().empty());
  const char* (*version)() = nullptr;
  ASSERT_TRUE(library.Find("gnu_get_libc_version", version));
  EXPECT_STREQ(version(), gnu_get_libc_version());

  const char* (*absent)() = &gnu_get_libc_version;
  EXPECT_FALSE(library.Find("varnel_aucun_point_d_entree", absent));
  EXPECT_EQ(absent, nullptr);  // a failed look-up leaves no stale pointer

  TSharedLibrary missing;
  EXPECT_FALSE(missing.Open("libvarnel_absente.so.9"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(missing.LoaderError().find("libvarnel_absente.so.9"), std::string::npos) << missing.LoaderError();
}

TEST(SharedLibrary, ProgramModuleSaysInFrenchWhyItCannotBeOpened) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray notALibrary = (folder.path() + "/pas_une_bibliotheque.so").toUtf8();
  {
    FILE* f = std::fopen(notALibrary.constData(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("du texte", f);
    std::fclose(f);
  }
  const std::string libc = SharedLibraryTestLibc();
  const std::string what = "L'aperçu PDF ne peut pas être chargé"_a;
  const struct {
    const char* label;
    const char* builtPath;
    const char* symbol;
    std::string error;  // the start of the message; empty: the entry is found
  } cases[] = {
      {"nowhere", "", "gnu_get_libc_version", what + " (libvarnel_essai.so) : module introuvable"},
      {"absent file", "/nulle/part/libvarnel_essai.so", "gnu_get_libc_version", what + " (libvarnel_essai.so) : module introuvable"},
      {"not a library", notALibrary.constData(), "gnu_get_libc_version", what + " (libvarnel_essai.so) : "},
      {"no entry point", libc.c_str(), "varnel_aucun", what + " (libvarnel_essai.so) : " + libc + " : point d'entrée absent"_a},
      {"found", libc.c_str(), "gnu_get_libc_version", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TProgramModule module("libvarnel_essai.so", c.builtPath, c.symbol, what);
    EXPECT_FALSE(module.Loaded());  // asking does not open it
    void* entry = module.Entry();
    if (c.error.empty()) {
      EXPECT_EQ(entry, reinterpret_cast<void*>(&gnu_get_libc_version));
      EXPECT_TRUE(module.Loaded());
      EXPECT_TRUE(module.Error().empty());
    } else {
      EXPECT_EQ(entry, nullptr);
      EXPECT_FALSE(module.Loaded());
      EXPECT_EQ(module.Error().substr(0, c.error.size()), c.error);
      EXPECT_EQ(module.Entry(), nullptr);  // asked once: the same answer
    }
  }
}
