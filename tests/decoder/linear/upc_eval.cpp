// scratch: UPC/EAN corpus evaluation (not committed)
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>
#include "tools/decode_reader.h"

static std::string Root() { return "/work/shared/testdata/corpus/"; }
// A set whose directory can't be opened yields an empty list, so it shows up as a row of zeros,
// not as an error. The extension match is case-sensitive.
static std::vector<std::string> Images(const std::string& set) {
  std::vector<std::string> out;
  DIR* d = opendir((Root() + set).c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name; auto dot = n.rfind('.');
    if (dot == std::string::npos) continue;
    std::string ext = n.substr(dot);
    if (ext == ".png" || ext == ".jpg") out.push_back(Root() + set + "/" + n);
  }
  // readdir promises no order; sorting keeps the output comparable between runs.
  closedir(d); std::sort(out.begin(), out.end()); return out;
}
// The label sits beside the image under the same base name. Its bytes are kept as they are, up to
// 4096, so a trailing newline would count in the comparison.
static bool Expected(const std::string& image, std::string& text) {
  std::string base = image.substr(0, image.rfind('.'));
  FILE* f = std::fopen((base + ".txt").c_str(), "rb"); if (!f) return false;
  char b[4096]; size_t n = fread(b, 1, sizeof b, f); fclose(f); text.assign(b, n); return true;
}
// Brings ZXing's text to the form of the expected labels: separators go, and UPC-A gains a leading
// 0. UPC-E is expanded to 13 digits, with add-on digits kept as the tail.
static std::string AsUpcA(const ZXing::Result& r) {
  std::string t;
  for (char c : r.text()) if (c != ' ' && c != '(' && c != ')') t += c;
  if (r.format() == ZXing::BarcodeFormat::UPCA) return "0" + t;
  if (r.format() != ZXing::BarcodeFormat::UPCE || t.size() < 8) return t;
  const std::string d = t.substr(1, 6), tail = t.substr(8);
  std::string body;
  // The last of the six digits selects where the zeros go; each branch builds ten digits. For
  // "01234565", d is "123456", the default branch gives "1234500006", and the result is
  // "0012345000065".
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return "0" + t.substr(0, 1) + body + t[7] + tail;
}
static bool Zx(const std::vector<std::uint16_t>& frame, const std::string& expected, bool addons) {
  std::vector<std::uint8_t> grey(frame.size());
  // Dropping two bits maps 0..1023 onto 0..255; a larger sample would wrap in the narrowing.
  for (size_t i = 0; i < frame.size(); ++i) grey[i] = frame[i] >> 2;
  // The view only points into grey, which must therefore outlive the ReadBarcode call.
  ZXing::ImageView view(grey.data(), readerd_decode::kWidth, readerd_decode::kHeight, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints; if (addons) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  ZXing::Result r = ZXing::ReadBarcode(view, hints);
  return r.isValid() && AsUpcA(r) == expected;
}
static std::vector<std::uint16_t> Rotate90(const std::vector<std::uint16_t>& frame) {
  const int w = readerd_decode::kWidth, h = readerd_decode::kHeight;
  std::vector<std::uint16_t> turned(frame.size());
  // A clockwise turn: the top left pixel lands at the top right. The result is h wide and w high.
  for (int y = 0; y < h; ++y) for (int x = 0; x < w; ++x) turned[(size_t)x * h + (h - 1 - y)] = frame[(size_t)y * w + x];
  // The turned picture is shrunk to the frame height with its proportions kept, then centred on
  // its border colour. A 640x480 frame would give 360x480 with 140 columns on the left. This needs
  // w >= h.
  const int sw = h * h / w, sh = h;
  auto small = readerd_decode::ScaleDown(turned, h, w, sw, sh);
  std::vector<std::uint16_t> out(frame.size(), readerd_decode::BorderColour(turned, h, w));
  const int left = (w - sw) / 2;
  for (int y = 0; y < sh; ++y) for (int x = 0; x < sw; ++x) out[(size_t)y * w + left + x] = small[(size_t)y * sw + x];
  return out;
}
int main(int argc, char** argv) {
  const char* sets[] = {"ean13-1","ean13-2","ean13-3","ean13-4","ean8-1","upca-1","upca-2","upca-3","upca-4","upca-5","upce-1","upce-2","upce-3","ean13-extension-1","upca-extension-1"};
  const char* mode = argc > 1 ? argv[1] : "";
  bool verbose = getenv("V") != nullptr; bool zx = getenv("NOZX") == nullptr;
  readerd_decode::DecodeReader reader;
  reader.Command("set \"code\":{\"upc_a\":{\"transmit_leading_digit\":true}}");
  reader.Command("set \"code\":{\"upc_e\":{\"transmit_as_upc_a\":true}}");
  // The optional command runs after the two settings above, so it can override them.
  if (*mode) printf("mode cmd reply %d\n", (int)reader.Command(mode)[0]);
  const char* only = getenv("SET");
  int tot[4] = {}, totz[4] = {}, wrong = 0;
  for (const char* set : sets) {
    if (only && std::string(only) != set) continue;
    bool addons = std::string(set).find("extension") != std::string::npos;
    // One reader serves all sets, so the add-ons enabled here are switched off again after the
    // set.
    if (addons) reader.Command("set \"read\":{\"upc_a_addon2\":true,\"upc_a_addon5\":true,\"ean13_addon2\":true,\"ean13_addon5\":true}");
    int ours[4] = {}, theirs[4] = {};
    std::string lost;
    for (auto& image : Images(set)) {
      std::string expected; std::vector<std::uint16_t> frame;
      // Images without a label or a loadable frame are skipped and enter no count.
      if (!Expected(image, expected) || !readerd_decode::LoadFrame(image, frame)) continue;
      auto turned = frame; readerd_decode::Rotate180(turned);
      // Index order is 0, 180, 90 and 270 degrees; the printed angles rely on it.
      std::vector<std::uint16_t> frames[4] = {frame, turned, Rotate90(frame), Rotate90(turned)};
      for (int r = 0; r < 4; ++r) {
        // ZXing is not run at 270 degrees, which is why that column has a single number.
        bool z = zx && r < 3 && Zx(frames[r], expected, addons);
        auto copy = frames[r];
        auto labels = reader.Decode(copy);
        bool ok = !labels.empty() && labels.front().data == expected;
        // Success looks at the first label only, but each differing label counts as wrong, so one
        // frame can add to both.
        for (auto& l : labels) if (l.data != expected) { ++wrong; printf("  WRONG %s at %d: %s (%s)\n", image.c_str(), r==0?0:r==1?180:r==2?90:270, l.data.c_str(), expected.c_str()); }
        ours[r] += ok; theirs[r] += z;
        std::string nm = image.substr(image.rfind('/') + 1);
        if (z && !ok) lost += " " + nm + "@" + std::to_string(r==0?0:r==1?180:r==2?90:270);
        if (verbose) printf("  %s %d ours %d zx %d\n", image.c_str(), r, ok, z);
      }
    }
    if (addons) reader.Command("set \"read\":{\"upc_a_addon2\":false,\"upc_a_addon5\":false,\"ean13_addon2\":false,\"ean13_addon5\":false}");
    printf("%-18s 0:%2d/%2d 180:%2d/%2d 90:%2d/%2d 270:%2d   zx-only:%s\n", set, ours[0], theirs[0], ours[1], theirs[1], ours[2], theirs[2], ours[3], lost.c_str());
    for (int r = 0; r < 4; ++r) { tot[r] += ours[r]; totz[r] += theirs[r]; }
  }
  printf("TOTAL 0:%d/%d 180:%d/%d 90:%d/%d 270:%d wrong %d\n", tot[0], totz[0], tot[1], totz[1], tot[2], totz[2], tot[3], wrong);
}
