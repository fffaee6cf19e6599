// Shared by the document reader tests: the string reader over a work area of its own and the
// settings as the product reaches them (settings_route.h), lines of fixed-pitch OCR-B rendered as
// one scene, and the found lines built from the characters' boxes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/decoder_settings.h"
#include "ocr/font_list.h"
#include "ocr/string_reader.h"
#include "settings_route.h"
#include "support/text.h"

namespace readertest {

using namespace DEC2DZarn;

struct Reading {
  const OcrSettings& ocr = ocrtest::Settings().ocr;
  const OcrG2SlotSettings& slots = ocrtest::Settings().ocrG2Slots;
  std::unique_ptr<FontList> fonts = std::make_unique<FontList>(ocr, slots);
  std::vector<unsigned char> area = std::vector<unsigned char>(400000);
  SharedMemoryDistributor scratch = SharedMemoryDistributor::Over(VirtualArray<unsigned char>{area.data(), 400000});
  std::unique_ptr<StringReader> strings = std::make_unique<StringReader>(scratch, ocr, slots, *fonts);
};

inline testkit::TextScene Render(const std::string& text, double height, double angle = 0, double blur = 0.7) {
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = text;
  o.height = height;
  o.pitch = 0.95;
  o.scene.frame_width = 752;
  o.scene.frame_height = 480;
  o.scene.centre_x = 376;
  o.scene.centre_y = 240;
  o.scene.angle = angle;
  o.scene.blur = blur;
  o.scene.noise = 6;
  o.scene.gradient = 0.2;
  return testkit::RenderText(o);
}

inline GrayImage Image(testkit::Frame& f) {
  return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                   f.pixels.data(), nullptr};
}

// Lines over groups of character boxes: centres, ends one pitch beyond.
struct Lines {
  using Boxes = std::vector<std::array<testkit::Point, 4>>;
  std::vector<std::vector<Point>> centres;
  std::vector<std::vector<char>> flags;
  std::vector<StringLine> lines;
  // ranges: {first box, count} per line.
  Lines(const testkit::TextScene& s, const std::vector<std::pair<unsigned, unsigned>>& ranges)
      : Lines(Grouped(s, ranges)) {}
  // groups: the boxes of each line.
  explicit Lines(const std::vector<Boxes>& groups)
      : centres(groups.size()), flags(groups.size()), lines(groups.size()) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      for (const auto& box : groups[i])
        centres[i].push_back(Point{static_cast<int>((box[0].x + box[2].x) / 2 + 0.5),
                                   static_cast<int>((box[0].y + box[2].y) / 2 + 0.5)});
      flags[i].assign(centres[i].size(), 0);
      StringLine& l = lines[i];
      l = StringLine{};
      l.centres = centres[i].data();
      l.centreCount = l.characterCount = static_cast<unsigned>(centres[i].size());
      l.blockFlags = reinterpret_cast<const bool*>(flags[i].data());
      l.blockFlagCount = l.centreCount;
      const Point a = centres[i].front(), b = centres[i].back();
      const int n = l.centreCount > 1 ? static_cast<int>(l.centreCount) - 1 : 1;
      const Point p = l.centreCount > 1 ? Point{(b.x - a.x) / n, (b.y - a.y) / n} : Point{12, 0};
      l.start = Point{a.x - p.x, a.y - p.y};
      l.end = Point{b.x + p.x, b.y + p.y};
    }
  }
  static std::vector<Boxes> Grouped(const testkit::TextScene& s,
                                    const std::vector<std::pair<unsigned, unsigned>>& ranges) {
    std::vector<Boxes> groups;
    for (const auto& r : ranges)
      groups.emplace_back(s.corners.begin() + static_cast<long>(r.first),
                          s.corners.begin() + static_cast<long>(r.first + r.second));
    return groups;
  }
  // The lines as the code search hands segments over.
  StackInterface<StringLine> Stack() {
    stored = lines;
    auto s = StackInterface<StringLine>::Over(stored.data(), static_cast<unsigned>(stored.size()));
    for (std::size_t i = 0; i < stored.size(); ++i) s.Push(stored[i]);
    return s;
  }
  std::vector<StringLine> stored;
};

}  // namespace readertest
