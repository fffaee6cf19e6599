// Every sample picture reads, with the settings scripts/run gives the samples, through the decoder
// of readerd-decode; and the list names every picture of the folder.
#include <dirent.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "run_tool.h"
#include "samples.h"

namespace samples_test {
namespace {

TEST(Samples, TheListNamesEveryPicture) {
  std::set<std::string> pictures, listed;
  DIR* dir = ::opendir(SAMPLES_DIR);
  ASSERT_NE(dir, nullptr);
  while (dirent* entry = ::readdir(dir)) {
    std::string const name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) pictures.insert(name);
  }
  ::closedir(dir);
  for (sampletest::Sample const& s : sampletest::Samples()) listed.insert(s.file);
  EXPECT_EQ(listed, pictures);
  EXPECT_EQ(sampletest::Settings().rfind("set \"read\":{", 0), 0u);
}

TEST(Samples, EveryPictureReads) {
  std::string const settings = sampletest::Settings();
  ASSERT_EQ(settings.find('\''), std::string::npos);
  for (sampletest::Sample const& s : sampletest::Samples()) {
    std::string const out = tooltest::RunTool("--raw -c '" + settings + "' " + SAMPLES_DIR + "/" + s.file);
    std::istringstream lines(out);
    std::string line;
    bool read = false;
    while (std::getline(lines, line)) read = read || line == s.expected;
    EXPECT_TRUE(read) << s.file << " read: " << out;
  }
}

}  // namespace
}  // namespace samples_test
