/*
 * Checks which OCR reader the searcher asks for a given text line, in what order, and what it does
 * with the answer. The reader doubles append a letter to a shared string, so a test compares the
 * call order as text. OcrCase attaches them before the searcher is initialised; Line then lays out
 * segments and Run passes them to the searcher's Start. Labels that come out go to a callback that
 * counts them and accepts or refuses. The last two tests call the OCR G2 entries directly, with
 * doubles of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles.h"

namespace enginetest {
namespace ocr_dispatch_test {
namespace {


// The count is given, not derived from the length, so tests can pair any geometry with any number
// of characters. Fields not set here are zero.
StringLine Segment(int x0, int y0, int x1, int y1, unsigned count) {
  StringLine l{};
  l.start = Point{x0, y0};
  l.end = Point{x1, y1};
  l.characterCount = count;
  return l;
}

// Readers that record their calls as letters and answer as told.
struct Readers {
  // Grows over successive Run calls of one case and is not cleared, so a test that needs an exact
  // string takes a new OcrCase.
  std::string calls;
  bool isbnReads = false, jpnReads = false, streetReads = false, licenceReads = false, numberReads = false;
  bool fontReads = false, zoneReads = false;
  std::string isbnLabel = "978316148410X";  // 13 bytes

  struct Isbn : ISBNReader {
    Readers* r;
    bool Start(const GrayImage&, const StackInterface<StringLine>& s, bool, DecodedLabel& label) const override {
      r->calls += 'I';
      r->isbnSegments = s.Count();
      // The region surrounds (320, 240), the centre of the 640 by 480 frame.
      if (r->isbnReads) WriteLabel(label, SYMBOLOGY_OCRB, r->isbnLabel, Region{{{300, 230}, {340, 230}, {340, 250}, {300, 250}}});
      return r->isbnReads;
    }
    bool StartForJPN(const GrayImage&, const StackInterface<StringLine>& s, bool, DecodedLabel&) const override {
      r->calls += 'J';
      // Shows how many segments were left for the book line after the ISBN step dropped its own.
      r->jpnSegments = s.Count();
      return r->jpnReads;
    }
  } isbn;
  struct Common : CommonLineReader {
    Readers* r;
    bool Start(const GrayImage&, const VirtualArray<const StringLine>&, bool, DecodedLabel&) const override {
      r->calls += 'F';
      return false;
    }
    bool StartForJapaneseDrivingLicense(const GrayImage&, const StringLine&, bool, DecodedLabel&) const override {
      r->calls += 'D';
      return r->licenceReads;
    }
    bool StartForJapanesePrivateNumber(const GrayImage&, const StringLine&, const StringLine&, const StringLine&, bool,
                                       DecodedLabel&) const override {
      r->calls += 'P';
      return r->numberReads;
    }
    bool StartForJapaneseStreetAddressCode(const GrayImage&, const VirtualArray<const StringLine>&, bool,
                                           DecodedLabel& label) const override {
      r->calls += 'S';
      // This region sits in the frame's top left corner, far from the centre, which the
      // central-reading test depends on.
      if (r->streetReads) WriteLabel(label, SYMBOLOGY_NONE, "STREET", Region{{{0, 0}, {9, 0}, {9, 9}, {0, 9}}});
      return r->streetReads;
    }
  } common;
  struct Fonts : MultiFontReader {
    Readers* r;
    bool Start(const GrayImage&, const VirtualArray<const StringLine>&, bool, DecodedLabel&) const override {
      r->calls += 'M';
      return r->fontReads;
    }
    bool Start(const GrayImage&, const Array<StringLine, 4>&, unsigned, bool, DecodedLabel&) const override {
      r->calls += 'B';
      return false;
    }
  } fonts;
  struct Passport : PassPortReader {
    Readers* r;
    bool Start(const GrayImage&, const StringLine&, const StringLine&, unsigned, bool, DecodedLabel&) const override {
      r->calls += '2';
      return r->zoneReads;
    }
    bool Start(const GrayImage&, const StringLine&, const StringLine&, const StringLine&, unsigned, bool,
               DecodedLabel&) const override {
      r->calls += '3';
      return r->zoneReads;
    }
  } passport;
  struct Slip : TwoLineBandReader {
    Readers* r;
    bool Start(const GrayImage&, const StringLine&, const StringLine&, bool, DecodedLabel&) const override {
      r->calls += 'Y';
      return false;
    }
  } slip;
  // Stands in for the layout analysis: no zone is found until the set holds two records, then one
  // of two lines with the character counts the test chose. The first line of a pair therefore only
  // leaves its record, and the second one triggers the zone readers.
  struct Layouts : MultiLineLayouts {
    Readers* r;
    bool SetRecord(StringLineForMultiLine& record, const StackInterface<StringLine>& segments) const override {
      record.count = segments.Count();
      return true;
    }
    bool SetPattern(const GrayImage&, const StackInterface<StringLineForMultiLine>& set, unsigned, bool, bool& zone,
                    bool& countFlag, MultiLinePattern& pattern) const override {
      if (set.Count() < 2) return false;
      zone = true;
      countFlag = true;
      pattern.lineCount = 2;
      pattern.lines[0] = Segment(0, 0, 100, 0, r->firstCount);
      pattern.lines[1] = Segment(0, 20, 100, 20, r->secondCount);
      return true;
    }
  } layouts;
  unsigned isbnSegments = 0, jpnSegments = 0, firstCount = 44, secondCount = 44;

  // Each double points back to this object, so a copied Readers would go on recording into the
  // original.
  Readers() { isbn.r = common.r = fonts.r = passport.r = slip.r = layouts.r = this; }
  void AttachTo(CodeSearcher& s, bool withPassport = false) {
    s.readers.isbn = &isbn;
    s.readers.commonLine = &common;
    s.readers.multiFont = &fonts;
    s.readers.multiLine = &layouts;
    // Without the flag these two readers stay as the fixture left them.
    if (withPassport) {
      s.readers.passPort = &passport;
      s.readers.shunoDaiko = &slip;
    }
  }
};

// The callback is a plain function, so the count has to be global; OcrCase resets it. Refused
// labels are counted too, so the number means labels offered, not labels taken.
int g_outputs = 0;
bool TakeAll(void*, const tagDecodedLabel*) { return ++g_outputs, true; }
bool RefuseAll(void*, const tagDecodedLabel*) { return ++g_outputs, false; }

// `lines` is a view on `storage`: the vector must be declared first and must not be resized, or
// the stack would point to freed memory.
struct OcrCase {
  SearcherFixture f;
  Readers readers;
  std::vector<StringLine> storage = std::vector<StringLine>(128);
  StackInterface<StringLine> lines = StackInterface<StringLine>::Over(storage.data(), 128);
  explicit OcrCase(bool withPassport = false) {
    // The callback and the readers are in place before Init, so that initialisation already sees
    // them. A test may still swap the callback later, as the refusal cases do.
    f.formatter.callback = TakeAll;
    readers.AttachTo(*f.searcher, withPassport);
    f.Init();
    g_outputs = 0;
  }
  // A left-to-right line cut into segments of the given lengths.
  StringLine Line(const std::vector<unsigned>& lengths) {
    // Ten pixels a character and ten between segments. {12, 4, 4, 4} gives 100-220, 230-270,
    // 280-320 and 330-370, and the whole line runs from 100 to 370 with 24 characters. The `x -
    // 10` takes back the gap added after the last segment.
    lines.Clear();
    int x = 100;
    unsigned total = 0;
    for (unsigned n : lengths) {
      lines.Push(Segment(x, 240, x + 10 * static_cast<int>(n), 240, n));
      x += 10 * static_cast<int>(n) + 10;
      total += n;
    }
    return Segment(100, 240, x - 10, 240, total);
  }
  // The frame has a size but no pixels, so tests that run through here must keep to paths that
  // read none.
  bool Run(const StringLine& line) { return f.searcher->Start(GrayImage{640, 480, 640, nullptr, nullptr}, lines, line); }
};

// The line itself claims three characters, but with no segments on the stack no reader is asked.
TEST(OcrDispatch, EmptySegmentsAnswerFalse) {
  OcrCase c;
  EXPECT_FALSE(c.Run(Segment(0, 0, 10, 0, 3)));
  EXPECT_EQ(c.readers.calls, "");
}

TEST(OcrDispatch, IsbnByLineLength) {
  struct Row {
    std::vector<unsigned> lengths;
    std::string calls;
  } rows[] = {
      {{13}, "JS"},     // 9..13: straight to the book line
      {{8}, "S"},       // too short for any ISBN operation
      {{14}, "IJS"},
  };
  for (const Row& r : rows) {
    OcrCase c;
    c.Run(c.Line(r.lengths));
    // Compares only the start of the call string; readers asked later do not matter here.
    EXPECT_EQ(c.readers.calls.substr(0, r.calls.size()), r.calls) << r.lengths[0];
  }
}

// The drop loop after an ISBN read ends on an empty work copy even below the threshold.
TEST(OcrDispatch, IsbnDropLoopStopsOnEmptyCopy) {
  OcrCase c;
  c.readers.isbnReads = true;
  EXPECT_TRUE(c.Run(c.Line({5, 5, 5})));  // 15 positions, the threshold is 17
  // An accepted label ends the dispatch at once: neither the book line nor the single-line readers
  // follow.
  EXPECT_EQ(c.readers.calls, "I");
  EXPECT_EQ(g_outputs, 1);

  OcrCase d;
  d.readers.isbnReads = true;
  // A refusal makes the search go on after the ISBN read, which exposes what the drop loop left.
  // All three segments come to 15, below 17, so the loop has to stop because the copy is empty.
  d.f.formatter.callback = RefuseAll;
  EXPECT_FALSE(d.Run(d.Line({5, 5, 5})));
  EXPECT_EQ(d.readers.calls, "IS");  // no book line with an empty copy; single lines go on
  EXPECT_TRUE(d.f.searcher->labelRefused);

  // A 17-byte label drops leading segments worth at least 14 positions, others at least 17.
  for (const auto& label : {std::string(17, '9'), std::string(13, '9')}) {
    OcrCase e;
    e.readers.isbnReads = true;
    e.readers.isbnLabel = label;
    e.f.formatter.callback = RefuseAll;
    e.Run(e.Line({7, 7, 7, 7}));
    // With 7 positions a segment, a threshold of 14 drops two segments and leaves two; a threshold
    // of 17 needs a third (21) and leaves one.
    EXPECT_EQ(e.readers.jpnSegments, label.size() == 17 ? 2u : 1u);
  }
}

TEST(OcrDispatch, SingleLineReaders) {
  {
    OcrCase c;  // segments 4, 4, 4 at the top go to the private number; 12 to the driving licence
    c.Run(c.Line({12, 4, 4, 4}));
    // Each reader asked answers false, so the chain is seen in full, with the private number tried
    // before the driving licence.
    EXPECT_EQ(c.readers.calls, "IJSPD");
  }
  {
    OcrCase c;  // one multi-font call even when two fonts match
    c.f.settings.Set<std::uint8_t>(c.f.settings.ocrSearch.lineCount, 1);
    c.f.settings.On(c.f.settings.ocr.read[0]);
    c.f.settings.On(c.f.settings.ocr.read[1]);
    // A range of 1 to 100 characters lets the line of 6 match both fonts, which is what could lead
    // to a second call.
    FixedLengthValue any{};
    any.min = 1;
    any.max = 100;
    c.f.settings.Set(c.f.settings.ocr.fixedLength[0], any);
    c.f.settings.Set(c.f.settings.ocr.fixedLength[1], any);
    c.Run(c.Line({6}));
    EXPECT_EQ(c.readers.calls, "MS");
  }
  {
    OcrCase c;  // a street-address label goes out even outside the central window
    c.f.settings.On(c.f.settings.search.centralReading);
    c.readers.streetReads = true;
    EXPECT_TRUE(c.Run(c.Line({6})));
    EXPECT_EQ(g_outputs, 1);
  }
  {
    OcrCase c;  // a reversed line is not read by the single-line readers
    // Pushed by hand, because Line builds left-to-right lines only. Here the start is at x = 300
    // and the end at x = 100.
    c.lines.Push(Segment(300, 240, 100, 240, 6));
    EXPECT_FALSE(c.Run(Segment(300, 240, 100, 240, 6)));
    EXPECT_EQ(c.readers.calls, "");
  }
}

TEST(OcrDispatch, MultiLineZones) {
  {
    OcrCase c(true);  // the first line of a zone only adds its record
    EXPECT_FALSE(c.Run(c.Line({44})));
    // The record stays in the searcher between Run calls; that is how a second line can complete
    // the zone.
    EXPECT_EQ(c.f.searcher->multiLineSets[0].Count(), 1u);
  }
  {
    OcrCase c(true);  // unequal character counts go to the payment-slip reader
    // The first line keeps its 44 characters, so the zone has 44 against 40.
    c.readers.secondCount = 40;
    c.Run(c.Line({44}));
    c.Run(c.Line({44}));
    EXPECT_NE(c.readers.calls.find('Y'), std::string::npos);
    EXPECT_EQ(c.readers.calls.find('2'), std::string::npos);
    // The set is emptied once the zone was tried, even though the slip reader refused it; the next
    // line starts a new zone.
    EXPECT_EQ(c.f.searcher->multiLineSets[0].Count(), 0u);
  }
  {
    OcrCase c(true);  // a reversed zone that cannot be read ends the search with state 1
    // Rebuilds the same right-to-left line for each run, since the segment stack has to match the
    // line passed with it.
    auto reversed = [&c]() {
      c.lines.Clear();
      c.lines.Push(Segment(540, 240, 100, 240, 44));
      return Segment(540, 240, 100, 240, 44);
    };
    EXPECT_FALSE(c.Run(reversed()));
    // True does not mean a label here: the zone reader answers false, and it is `resultState` that
    // tells how the search ended.
    EXPECT_TRUE(c.Run(reversed()));
    EXPECT_EQ(c.f.searcher->resultState, 1);
  }
}

TEST(OcrG2Entries, FastReadDirections) {
  // Answers true each time, so the result of the entry depends on the direction check alone.
  struct Fast : FastOCRG2Reader {
    mutable std::vector<int> slots;
    bool Start(const GrayImage&, const VirtualArray<const StringLine>&, bool, int slot, bool,
               DecodedLabel&) const override {
      slots.push_back(slot);
      return true;
    }
  };
  // From (100, 100), an end at (200, 100) runs right and (0, 100) left; `reverse` swaps which is
  // read, and `both` admits the left one as well. The diagonals fix the limit: (150, 150), down to
  // the right, still counts as forward, while (150, 50), up to the right, does not.
  struct Row {
    bool reverse, both;
    Point end;  // from (100, 100)
    bool read;
  } rows[] = {
      {false, false, {200, 100}, true},  {false, false, {0, 100}, false}, {true, false, {0, 100}, true},
      {true, false, {200, 100}, false},  {false, true, {0, 100}, true},   {false, false, {150, 50}, false},
      {false, false, {150, 150}, true},
  };
  for (const Row& r : rows) {
    SearcherFixture f;
    f.formatter.callback = TakeAll;
    Fast fast;
    f.searcher->readers.fastOcrG2 = &fast;
    // Settings are indexed from 0 and the entry takes slot numbers from 1, so index 1 belongs to
    // the 2 passed below.
    f.settings.Set<bool>(f.settings.ocrG2Slots.reverse[1], r.reverse);
    f.settings.Set<bool>(f.settings.ocrG2Slots.bothDirections[1], r.both);
    f.Init();
    std::vector<StringLine> storage(4);
    auto lines = StackInterface<StringLine>::Over(storage.data(), 4);
    const StringLine line = Segment(100, 100, r.end.x, r.end.y, 5);
    lines.Push(line);
    EXPECT_EQ(f.searcher->StartForFastOCRG2(GrayImage{640, 480, 640, nullptr, nullptr}, 2, lines, line), r.read)
        << r.end.x << "," << r.end.y;
  }
  SearcherFixture f;
  std::vector<StringLine> storage(4);
  auto empty = StackInterface<StringLine>::Over(storage.data(), 4);
  // With an empty stack the entry answers false, even for a zeroed image and line.
  EXPECT_FALSE(f.searcher->StartForFastOCRG2(GrayImage{}, 1, empty, StringLine{}));
}

TEST(OcrG2Entries, DotEntryGates) {
  // Refuses each call, so the entry returns false in each row and only the recorded slots tell
  // whether the gates let the group through.
  struct LineSearch : StringLineSearcherForOCRG2 {
    mutable std::vector<int> slots;
    void Initialize() override {}
    bool Start(const GrayImage&, const EdgeGroup2&, int slot, bool, bool, unsigned, StackInterface<StringLine>&,
               StringLine&, StackInterface<StringLine>&, StringLine&) const override {
      slots.push_back(slot);
      return false;
    }
  };
  struct Row {
    unsigned contrast;
    bool area;
    bool calls;
  } rows[] = {{31, false, false}, {32, false, true}, {200, true, false}};
  // Contrast 31 is refused and 32 passes. The last row has ample contrast, but its area ends at
  // (10, 10) and the group's centre is (100, 100), so the area alone stops it.
  for (const Row& r : rows) {
    SearcherFixture f;
    LineSearch search;
    NoStrings strings;
    f.searcher->readers.stringSearcher = &strings;
    f.searcher->readers.lineSearcherForOcrG2 = &search;
    f.settings.On(f.settings.ocrG2Slots.read[2], f.settings.ocrG2Slots.isDot[2], f.settings.ocrG2Slots.fastMode[2]);
    if (r.area) {
      f.settings.On(f.settings.ocrSearch.g2Area);
      f.settings.Set<std::int32_t>(f.settings.ocrSearch.g2AreaRight, 10);
      f.settings.Set<std::int32_t>(f.settings.ocrSearch.g2AreaBottom, 10);
    }
    f.Init();
    EdgeGroup2 group{};
    group.centre = Point{100, 100};
    group.contrast = r.contrast;
    EXPECT_FALSE(f.searcher->StartForDotOCRG2(GrayImage{640, 480, 640, nullptr, nullptr}, 1, group, false));
    EXPECT_EQ(!search.slots.empty(), r.calls) << r.contrast;
    if (r.calls) {
      // Index 2 of the settings arrives as slot 3, and it is asked exactly once.
      EXPECT_EQ(search.slots, std::vector<int>{3});
    }
  }
}

}  // namespace
}  // namespace ocr_dispatch_test
}  // namespace enginetest
