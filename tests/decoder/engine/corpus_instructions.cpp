// Instructions per corpus frame under callgrind: the frames of the corpus benchmark, DEC2D_Main with
// the factory settings and every linear symbology on, first label taken. Each frame's count is
// dumped on its own (scripts/corpus-instructions runs this and sums up median and worst).
//   corpus_instructions [SHARD COUNT]   frames i with i % COUNT == SHARD
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "corpus_frames.h"
#include "tools/decode_reader.h"

int main(int argc, char** argv) {
  const int shard = argc > 2 ? std::atoi(argv[1]) : 0, count = argc > 2 ? std::atoi(argv[2]) : 1;
  readerd_decode::DecodeReader reader;
  reader.Command(corpus_frames::kLinearOn);
  const std::vector<std::string> pictures = corpus_frames::Pictures();
  std::vector<std::uint16_t> frame;
  int index = 0;
  for (const std::string& picture : pictures) {
    for (int turns = 0; turns < 2; ++turns, ++index) {
      if (count <= 0 || index % count != shard) continue;
      if (!readerd_decode::LoadFrame(corpus_frames::Root() + picture, frame, turns)) continue;
      const std::string name = picture + (turns == 0 ? "@0" : "@90");
      CALLGRIND_ZERO_STATS;
      CALLGRIND_START_INSTRUMENTATION;
      reader.Decode(frame, true);
      CALLGRIND_STOP_INSTRUMENTATION;
      CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
  }
  return 0;
}
