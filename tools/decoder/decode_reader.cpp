#include "tools/decode_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/command_language.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "core/dec2d_property.h"
#include "settings/settings.h"
#include "support/image_io.h"

namespace readerd_decode {

namespace {

// Reply bytes of a command, collected.
class StringOutput : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override {
    text.push_back(c);
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

struct Collection {
  std::vector<Label> labels;
  bool takeFirst = false;
  DecodeReader::LabelHook hook = nullptr;
  void* hookContext = nullptr;
};

bool Collect(void* context, const tagDecodedLabel* label) {
  Collection& collection = *static_cast<Collection*>(context);
  auto& labels = collection.labels;
  Label l;
  l.symbology = DEC2D_GetSymbology(label->identifier);
  l.name = SymbologyName(l.symbology);
  char aim[11] = {};
  DEC2D_GetAIMIdentifier(label->identifier, aim, sizeof aim);
  l.aim = aim;
  l.codeId = DEC2D_GetZarnIdentifier(label->identifier);
  for (int i = 0; i < 4; ++i) {
    l.corners[2 * i] = label->region->corner[i].x;
    l.corners[2 * i + 1] = label->region->corner[i].y;
  }
  l.data.assign(label->data, label->length);
  if (label->structuredAppend != nullptr) {
    l.structuredAppend[0] = label->structuredAppend->present;
    l.structuredAppend[1] = label->structuredAppend->id;
    l.structuredAppend[2] = label->structuredAppend->total;
    l.structuredAppend[3] = label->structuredAppend->position;
  }
  for (const Label& seen : labels) {
    if (seen.symbology == l.symbology && seen.data == l.data) return false;
  }
  labels.push_back(l);
  if (collection.hook != nullptr) collection.hook(collection.hookContext, label);
  return collection.takeFirst;  // false: look on for further symbols
}

}  // namespace

struct DecodeReader::Parts {
  std::unique_ptr<DEC2DZarn::DEC2DProperty> record;
  DEC2D_HANDLE decoder = nullptr;
};

DecodeReader::DecodeReader() : parts_(new Parts) {
  zarn_configuration::GetCommandLanguage();
  Parts& p = *parts_;
  p.record.reset(new DEC2DZarn::DEC2DProperty(zarn_configuration::Root()));
  DEC2D_SetDec2DProperty(p.record.get());
  p.decoder = DEC2D_CreateDecoderHandle();  // with every decoder of the library in it
}

DecodeReader::~DecodeReader() {
  if (parts_->decoder != nullptr) DEC2D_DeleteDecoderHandle(parts_->decoder);
}

std::string DecodeReader::Command(const std::string& text) {
  const std::string frame = "\x1b" + text + "\r";
  StringOutput out;
  zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                 out);
  return out.text;
}

std::vector<Label> DecodeReader::Decode(std::vector<std::uint16_t>& frame, bool takeFirst) {
  return Decode(frame, takeFirst, nullptr, nullptr);
}

std::vector<Label> DecodeReader::Decode(std::vector<std::uint16_t>& frame, bool takeFirst, LabelHook hook,
                                        void* context) {
  Collection collection;
  collection.takeFirst = takeFirst;
  collection.hook = hook;
  collection.hookContext = context;
  if (parts_->decoder == nullptr || frame.size() < static_cast<std::size_t>(kWidth) * kHeight) return {};
  DEC2D_ImplementFormatter(parts_->decoder, &collection, 0, 0, Collect);
  DEC2D_OnTriggerDown(parts_->decoder);
  DEC2D_Main(parts_->decoder, kWidth, kHeight - 1, kWidth, frame.data(), nullptr);
  return std::move(collection.labels);
}

namespace {

// One axis of an area-average reduction from n samples to m (m <= n): output i covers the source span
// [i·n, (i+1)·n) in units of 1/m source pixel, so every source pixel weighs by its exact overlap and an
// edge between two source pixels keeps its position as a grey level instead of snapping to a pixel.
template <typename Read, typename Write>
void AverageAxis(int n, int m, Read read, Write write) {
  for (int i = 0; i < m; ++i) {
    const std::int64_t lo = static_cast<std::int64_t>(i) * n, hi = lo + n;
    std::uint64_t sum = 0;
    for (std::int64_t k = lo / m; k < n && k * m < hi; ++k) {
      const std::int64_t from = std::max(lo, k * m), to = std::min(hi, (k + 1) * m);
      sum += static_cast<std::uint64_t>(to - from) * read(static_cast<int>(k));
    }
    write(i, static_cast<std::uint16_t>((sum + static_cast<std::uint64_t>(n) / 2) / static_cast<std::uint64_t>(n)));
  }
}

}  // namespace

std::vector<std::uint16_t> ScaleDown(const std::vector<std::uint16_t>& pixels, int w, int h, int sw, int sh) {
  std::vector<std::uint16_t> rows(static_cast<std::size_t>(sw) * h), out(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* in = &pixels[static_cast<std::size_t>(y) * w];
    std::uint16_t* row = &rows[static_cast<std::size_t>(y) * sw];
    AverageAxis(w, sw, [in](int k) { return in[k]; }, [row](int i, std::uint16_t v) { row[i] = v; });
  }
  for (int x = 0; x < sw; ++x) {
    AverageAxis(
        h, sh, [&](int k) { return rows[static_cast<std::size_t>(k) * sw + x]; },
        [&](int i, std::uint16_t v) { out[static_cast<std::size_t>(i) * sw + x] = v; });
  }
  return out;
}

// The colour the image's outermost pixels mostly have: their median. Bars or print that reach the
// border do not tint it, as a mean would: a grey that occurs nowhere in the picture would draw a
// false edge all around it on the frame.
std::uint16_t BorderColour(const std::vector<std::uint16_t>& pixels, int w, int h) {
  std::vector<std::uint16_t> border;
  for (int x = 0; x < w; ++x) {
    border.push_back(pixels[static_cast<std::size_t>(x)]);
    border.push_back(pixels[static_cast<std::size_t>(h - 1) * w + x]);
  }
  for (int y = 0; y < h; ++y) {
    border.push_back(pixels[static_cast<std::size_t>(y) * w]);
    border.push_back(pixels[static_cast<std::size_t>(y) * w + w - 1]);
  }
  std::nth_element(border.begin(), border.begin() + static_cast<std::ptrdiff_t>(border.size() / 2), border.end());
  return border[border.size() / 2];
}

bool LoadFrame(const std::string& path, std::vector<std::uint16_t>& frame) {
  testkit::Frame image;
  if (!testkit::LoadImageFile(path, image) || image.width <= 0 || image.height <= 0) return false;
  // Scale down to fit, keeping the aspect.
  int w = image.width, h = image.height;
  std::vector<std::uint16_t> scaled = image.pixels;
  if (w > kWidth || h > kHeight) {
    const bool wide = static_cast<std::int64_t>(w) * kHeight >= static_cast<std::int64_t>(h) * kWidth;
    const int sw = wide ? kWidth : std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * kHeight / h));
    const int sh = wide ? std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * kWidth / w)) : kHeight;
    scaled = ScaleDown(image.pixels, w, h, sw, sh);
    w = sw;
    h = sh;
  }
  // Centre on a frame of the image's border colour.
  frame.assign(static_cast<std::size_t>(kWidth) * kHeight, BorderColour(scaled, w, h));
  const int ox = (kWidth - w) / 2, oy = (kHeight - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      frame[static_cast<std::size_t>(y + oy) * kWidth + x + ox] = scaled[static_cast<std::size_t>(y) * w + x];
  return true;
}

void Rotate180(std::vector<std::uint16_t>& frame) {
  for (std::size_t i = 0, j = frame.size() - 1; i < j; ++i, --j) std::swap(frame[i], frame[j]);
}

const char* SymbologyName(std::uint32_t symbology) {
  static const char* const kNames[] = {
      "None",          "Code 39",        "Code 39 menu",   "Tri-Optic",        "Code 128",       "Codabar",
      "Industrial 2 of 5", "Interleaved 2 of 5", "S-Code", "Matrix 2 of 5", "Chinese Post", "IATA 2 of 5",
      "UPC-A",         "EAN-13",         "UPC-E",          "EAN-8",            "GS1 DataBar",    "Code 93",
      "Code 11",       "UK Plessey",     "MSI Plessey",    "Telepen",          "Korean postal",  "Japan Post",
      "Postnet",       "Planet",         "KIX",            "Australia Post",   "UK 4-state",     "Intelligent Mail",
      "",              "PDF417",         "MicroPDF417",    "QR Code",          "Micro QR",       "Data Matrix",
      "Aztec",         "Han Xin",        "MaxiCode",       "GS1 Composite",    "DotCode",        "Codablock F",
  };
  return symbology < sizeof kNames / sizeof kNames[0] ? kNames[symbology] : "OCR";
}

std::string Describe(const Label& label) {
  char head[160];
  std::snprintf(head, sizeof head, "%s %s %c (%d,%d) (%d,%d) (%d,%d) (%d,%d) ", label.name.c_str(), label.aim.c_str(),
                label.codeId != 0 ? label.codeId : '-', label.corners[0], label.corners[1], label.corners[2],
                label.corners[3], label.corners[4], label.corners[5], label.corners[6], label.corners[7]);
  std::string line = head;
  for (unsigned char c : label.data) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      line.push_back(static_cast<char>(c));
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      line += esc;
    }
  }
  return line;
}

}  // namespace readerd_decode
