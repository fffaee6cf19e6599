// Instructions per corpus frame under callgrind: the frames of the corpus benchmark, DEC2D_Main with
// the factory settings and every linear symbology on, first label taken. Each frame's count is
// dumped on its own (scripts/corpus-instructions runs this and sums up median and worst).
//   corpus_instructions [SHARD COUNT [total]]   frames i with i % COUNT == SHARD; "total" collects
//   the frames into one profile instead of one dump each; READERD_FRAME=TEXT keeps the frames whose
//   name (e.g. "qrcode-1/1.png@90") holds TEXT
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corpus_frames.h"
#include "tools/decode_reader.h"

int main(int argc, char** argv) {
  const int shard = argc > 2 ? std::atoi(argv[1]) : 0, count = argc > 2 ? std::atoi(argv[2]) : 1;
  const bool total = argc > 3;
  const char* only = std::getenv("READERD_FRAME");
  readerd_decode::DecodeReader reader;
  reader.Command(corpus_frames::kLinearOn);
  const std::vector<std::string> pictures = corpus_frames::Pictures();
  std::vector<std::uint16_t> frame;
  int index = 0;
  for (const std::string& picture : pictures) {
    for (int turns = 0; turns < 2; ++turns, ++index) {
      if (count <= 0 || index % count != shard) continue;
      const std::string name = picture + (turns == 0 ? "@0" : "@90");
      if (only != nullptr && name.find(only) == std::string::npos) continue;
      if (!imagefile::LoadFrame(corpus_frames::Root() + picture, frame, turns)) continue;
      if (!total) CALLGRIND_ZERO_STATS;
      CALLGRIND_START_INSTRUMENTATION;
      reader.Decode(frame, true);
      CALLGRIND_STOP_INSTRUMENTATION;
      if (!total) CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
  }
  return 0;
}
