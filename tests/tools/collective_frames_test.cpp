// readerd-decode on frames that hold more than one thing, drawn from outside by collective_frames.py
// (zint's command line draws, Pillow lays the symbols on grey paper): 4-20 good symbols of mixed
// families; a good symbol at each region of the frame among symbols of its family whose data was
// scribbled over; a symbol beside other print (a grid, text, a grating, random bars, a dot screen).
// Each good symbol is drawn alone on the same spot of the same paper too. Every symbol that reads
// alone is to read in its frame, and no label is data that no symbol of the frame holds: with the
// factory settings and with every family on, as the pictures are and through the camera path. No label
// may be wrong; the symbols still lost in their frames are counted per family in collective_losses.txt,
// and no count may grow. zxing-cpp reads
// the same frames as the measure of what a reader keeps in a crowd (printed, not asserted).
// The frames and zxing-cpp's reads are kept in the build tree. READERD_DECODE in the environment
// measures another build's readerd-decode on the same frames.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include "imagefile/image_io.h"
#include "run_tool.h"

namespace collective_frames_test {
namespace {

using tooltest::Shell;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

sigjmp_buf peerAborted;
void OnPeerAbort(int) { siglongjmp(peerAborted, 1); }

// One zxing-cpp read of a grey picture: a "FORMAT\tTEXT" line a symbol.
std::string PeerPass(const std::vector<std::uint8_t>& grey, int width, int height, const ZXing::DecodeHints& hints) {
  struct sigaction guard {}, previous {};
  guard.sa_handler = OnPeerAbort;
  sigemptyset(&guard.sa_mask);
  sigaction(SIGABRT, &guard, &previous);
  std::string lines;
  ZXing::Results results;
  if (sigsetjmp(peerAborted, 1) == 0) {
    try {
      results = ZXing::ReadBarcodes({grey.data(), width, height, ZXing::ImageFormat::Lum}, hints);
    } catch (const std::exception&) {
      results.clear();  // it throws on some damaged symbols: read as nothing
    }
    for (const ZXing::Result& r : results) {
      if (!r.isValid()) continue;
      std::string text;
      for (unsigned char c : ZXing::TextUtfEncoding::ToUtf8(r.text())) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
          text.push_back(static_cast<char>(c));
        } else {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
          text += escaped;
        }
      }
      lines += std::string(ZXing::ToString(r.format())) + "\t" + text + "\n";
    }
  }
  sigaction(SIGABRT, &previous, nullptr);
  return lines;
}

// zxing-cpp's reads of a picture, the text's bytes outside printable ASCII (and the backslash) as
// \xHH. A frame of many symbols is read a format at a time: with every format at once this zxing-cpp
// reported fewer of them. Debian's zxing-cpp keeps its assertions, and one of them fails on some
// DataBar pictures; it throws on some damaged symbols: such a read gives nothing.
std::string PeerReads(const std::string& path, bool crowd) {
  imagefile::Frame frame;
  if (!imagefile::LoadImageFile(path, frame)) return "";
  std::vector<std::uint8_t> grey(frame.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i)
    grey[i] = static_cast<std::uint8_t>(std::min(1023, int{frame.pixels[i]}) >> 2);
  using F = ZXing::BarcodeFormat;
  const F kEach[] = {F::Aztec, F::Codabar, F::Code39, F::Code93, F::Code128, F::DataBar, F::DataBarExpanded,
                     F::DataMatrix, F::EAN8, F::EAN13, F::ITF, F::MaxiCode, F::PDF417, F::QRCode, F::UPCA, F::UPCE,
                     F::MicroQRCode};
  std::vector<ZXing::BarcodeFormats> passes{F::Any};
  if (crowd) passes.assign(std::begin(kEach), std::end(kEach));
  std::set<std::string> lines;
  for (const ZXing::BarcodeFormats formats : passes) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    std::string read = PeerPass(grey, frame.width, frame.height, hints);
    std::istringstream each(read);
    for (std::string line; std::getline(each, line);) lines.insert(line);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// zxing-cpp's reads of every picture of the folder, kept in zxing.tsv ("PICTURE\tFORMAT\tTEXT") under
// the digest of the frames they were made of and the version of the way they are read (bumped when
// PeerReads changes).
bool PeerFile(const std::string& folder, const std::string& frames, const std::string& file) {
  const std::string digest = frames + " p3";
  std::ifstream kept(file);
  std::string head;
  if (std::getline(kept, head) && head == "# " + digest) return true;
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path().stem().string());
  std::sort(pictures.begin(), pictures.end());
  std::ofstream out(file + ".new");
  out << "# " << digest << "\n";
  // Its failed assertions say so on the standard error, a line each: not in the test's output.
  std::fflush(stderr);
  const int error = ::dup(2), quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, 2);
  for (const std::string& picture : pictures) {
    const bool alone = picture.find("_alone") != std::string::npos;
    std::istringstream lines(PeerReads(folder + "/" + picture + ".png", !alone));
    for (std::string line; std::getline(lines, line);) out << picture << "\t" << line << "\n";
  }
  std::fflush(stderr);
  ::dup2(error, 2);
  ::close(error);
  ::close(quiet);
  out.close();
  return out && std::rename((file + ".new").c_str(), file.c_str()) == 0;
}

TEST(CollectiveFrames, EverySymbolReadAloneReadsInItsFrameAndNoLabelIsWrong) {
  const std::string zint = ZINT_CLI, python = PYTHON3;
  ASSERT_FALSE(zint.empty() || zint.find("NOTFOUND") != std::string::npos)
      << "zint's command line is missing: scripts/deps installs it (package zint; configure again after)";
  ASSERT_FALSE(python.empty() || python.find("NOTFOUND") != std::string::npos)
      << "Python 3 is missing: scripts/deps installs it";
  int status = 0;
  Shell(Quote(python) + " -c 'import PIL' 2>/dev/null", status);
  ASSERT_EQ(status, 0) << "Pillow is missing for " << python << ": scripts/deps installs it (package python3-pil)";
  const char* other = std::getenv("READERD_DECODE");
  const std::string decode = other != nullptr && *other != '\0' ? other : READERD_DECODE;

  // The frames: drawn by the first run, kept while the drawing script and the tools stay the same.
  const std::string cache = COLLECTIVE_CACHE, script = COLLECTIVE_FRAMES;
  std::string said = Shell(Quote(python) + " " + Quote(script) + " draw --jobs 2 --zint " + Quote(zint) + " --out " +
                               Quote(cache) + " 2>&1",
                           status);
  ASSERT_EQ(status, 0) << said;
  std::smatch digest;
  const std::string manifest = Read(cache + "/manifest.json");
  ASSERT_TRUE(std::regex_search(manifest, digest, std::regex("\"digest\": \"([0-9a-f]+)\""))) << cache;
  const std::string peer = cache + "/zxing.tsv";
  ASSERT_TRUE(PeerFile(cache, digest[1].str(), peer)) << "cannot write " << peer;

  // readerd-decode on every frame and every symbol alone, both settings, both paths.
  const std::string results = cache + "/results.tsv";
  std::remove(results.c_str());
  said = Shell(Quote(python) + " " + Quote(script) + " check --jobs 2 --settings factory,every --paths as-is,camera" +
                   " --frames " + Quote(cache) + " --decode " + Quote(decode) + " --tree " + Quote(SETTINGS_TREE) +
                   " --peer " + Quote(peer) + " --results " + Quote(results) + " 2>&1",
               status);
  // 1: something was lost or wrong (told below); anything else: the check could not run.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << said;
  std::printf("%s", said.c_str());

  struct Tally {
    int symbols = 0, alone = 0;
    std::vector<std::string> lost;
  };
  std::map<std::string, Tally> runs;                   // setting and path
  std::map<std::vector<std::string>, Tally> families;  // setting, path, case, family
  std::ifstream in(results);
  ASSERT_TRUE(in) << "the check wrote no " << results << ":\n" << said;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "symbol" && f.size() >= 12) {
      // symbol, setting, path, case, frame, family, detail, data, alone, in frame, px, turn
      Tally& run = runs[f[1] + " " + f[2]];
      Tally& family = families[{f[1], f[2], f[3], f[5]}];
      ++run.symbols;
      ++family.symbols;
      if (f[8] != "1") continue;
      ++run.alone;
      ++family.alone;
      if (f[9] != "1") family.lost.push_back(f[4] + " \"" + f[7] + "\" (" + f[10] + " px, " + f[11] + " deg)");
    } else if (f[0] == "wrong" && f.size() >= 9) {
      // wrong, setting, path, case, picture, symbology, data, x, y, where
      ADD_FAILURE() << "wrong label, " << f[1] << " settings, " << f[2] << ": " << f[5] << " \"" << f[6] << "\" at ("
                    << f[7] << "," << f[8] << ") in " << cache << "/" << f[4] << ".png"
                    << (f.size() > 9 ? " (" + f[9] + ")" : "");
    }
  }
  ASSERT_EQ(runs.size(), 4u) << said;
  // The losses the decoders still have (collective_losses.txt): none may grow, and the measured
  // counts are printed in the file's form, so a mend that keeps more lowers its line.
  std::map<std::vector<std::string>, int> allowed;
  std::ifstream losses(COLLECTIVE_LOSSES);
  ASSERT_TRUE(losses) << "no " << COLLECTIVE_LOSSES;
  for (std::string line; std::getline(losses, line);) {
    std::istringstream words(line);
    std::string setting, path, kind, family;
    int count = 0;
    if (line.empty() || line[0] == '#' || !(words >> setting >> path >> kind >> family >> count)) continue;
    allowed[{setting, path, kind, family}] = count;
  }
  std::string measured;
  for (const auto& [key, f] : families) {
    if (f.lost.empty()) continue;
    char row[160];
    std::snprintf(row, sizeof row, "%-8s %-7s %-8s %-28s %d\n", key[0].c_str(), key[1].c_str(), key[2].c_str(),
                  key[3].c_str(), static_cast<int>(f.lost.size()));
    measured += row;
    const auto known = allowed.find(key);
    if (known != allowed.end() && static_cast<int>(f.lost.size()) <= known->second) continue;
    std::string frames;
    for (const std::string& l : f.lost) frames += "\n  " + l;
    ADD_FAILURE() << key[0] << " settings, " << key[1] << ", " << key[2] << " frames: " << f.lost.size() << " of the "
                  << f.alone << " " << key[3] << " symbols read alone lost in their frame, "
                  << (known == allowed.end() ? 0 : known->second) << " allowed (" << cache << "):" << frames;
  }
  std::printf("Losses measured, in the form of %s:\n%s", COLLECTIVE_LOSSES, measured.c_str());
  // The frames are readable: a build that reads next to nothing alone does not pass for one that loses
  // nothing. Every family on, four symbols in five read alone when the check was written; with the
  // factory settings, whose families leave out a third of those drawn, one in two.
  for (const auto& [run, t] : runs) {
    const int least = run.rfind("every", 0) == 0 ? 70 : 45;
    EXPECT_GE(100 * t.alone, least * t.symbols) << run << ": only " << t.alone << " of " << t.symbols
                                                << " symbols read alone";
  }
}

}  // namespace
}  // namespace collective_frames_test
