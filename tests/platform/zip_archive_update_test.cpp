// Saving an archive again after changing an entry that lies after others: the
// archive library keeps the unchanged start of the file and writes the rest,
// which must leave every entry readable and free no memory twice.
#include <gtest/gtest.h>

#include <random>

#include "common/test_support.h"
#include "platform/zip/zip_archive.h"

namespace {

std::string Noise(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>('a' + rng() % 26);
  return s;
}

TEST(ZipArchiveUpdate, EntriesAfterTheUnchangedStartAreReplacedAgainAndAgain) {
  TempDir dir;
  const std::string path = dir / "p.dat";
  {
    TZipArchive z;
    z.Open(path);
    for (int i = 0; i < 4; ++i) z.Add("lang/" + std::to_string(i), Noise(400000, i));
    z.Add("data/proprietes.txt", "a=1\r\n");
    z.Close();
  }
  TZipArchive z;
  z.Open(path);
  for (int round = 0; round < 3; ++round) {
    z.Add("data/proprietes.txt", "a=" + std::to_string(round) + "\r\n");
    z.Save();
    ASSERT_EQ(z.Read(z.IndexOf("data/proprietes.txt")), "a=" + std::to_string(round) + "\r\n");
  }
  z.Close();
  TZipArchive again;
  again.Open(path);
  EXPECT_EQ(again.Read(again.IndexOf("lang/3")), Noise(400000, 3));
  EXPECT_EQ(again.Read(again.IndexOf("data/proprietes.txt")), "a=2\r\n");
}

}  // namespace
