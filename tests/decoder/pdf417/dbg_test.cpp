/*
 * Renders four PDF417 symbols that differ in angle, size and column count, decodes each with one
 * shared pipeline and prints the state the pipeline leaves behind. When a case has an outline, its
 * first codeword stack is printed beside the true module positions taken from the scene. A
 * separate finder search then runs over the same image and its columns are printed. Nothing is
 * asserted, so the outcome has to be read from the output.
 */
#include <gtest/gtest.h>
#include <cstdio>
#define private public
#include "pdf417/pdf_decoder.h"
#include "pdf417/pdf_pipeline.h"
#undef private
#include "pdf_pipeline_scene.h"
using namespace pdftest;
struct Settings : PdfSettings {
  bool ReadPdf417() const override { return true; }
  bool Pdf417LengthAllowed(unsigned) const override { return true; }
  int Pdf417Polarity() const override { return 0; }
  bool ReadMicroPdf417() const override { return true; }
  bool MicroPdf417LengthAllowed(unsigned) const override { return true; }
};
TEST(Dbg, One) {
  static Settings st; static PDFImagePipeline* p = new PDFImagePipeline(&st);
  const int cols[] = {5, 2, 14, 9};
  const double mods[] = {2.2, 2.2, 1.5, 1.5};
  const int lens[] = {5, 5, 60, 240};
  const double angles[] = {185, 74, 158, 333};
  for (int k = 0; k < 4; ++k) {
    // Steps of 7 modulo 26 visit every letter before one repeats; the first case, with offset 5,
    // gives FMTAH.
    std::string data; for (int i = 0; i < lens[k]; ++i) data += static_cast<char>('A' + (i * 7 + cols[k]) % 26);
    testkit::Scene s = Render(angles[k], false, mods[k], cols[k], 0, data);
    GrayImage image = ImageOf(s);
    Region r; for (int i = 0; i < 4; ++i) r.corner[i] = Point{(int)s.corners[i].x, (int)s.corners[i].y};
    DecodedLabel label;
    int ok = p->Start(image, r, label);
    auto& t = p->Trace();
    printf("case %d ok %d status %d pair %d outline %d pick %d scan %d pickRI %d rows %u cols %u level %u (zint rows %d)\n", k, ok, p->status, t.pairFound, t.outline, t.columnPick, t.columnScan, t.pickIndicators, t.rows, t.columns, t.level, s.rows);
    // Without an outline nothing is printed here, and the break at the end of the body leaves
    // after column 0.
    for (unsigned c = 0; c < p->parameters_.columns && t.outline; ++c) {
      const DataCharacterStack& st = p->stacks_[c];
      printf("  stack %u n %u narrow %d:", c, st.Count(), st.narrow);
      for (unsigned i = 0; i < st.Count(); ++i) printf(" %u/%u", st.entries[i].value, st.rowScore[i]);
      printf("\n");
      // There is one more border than there are entries; dividing by 256 turns the fixed-point
      // coordinates into pixels.
      for (unsigned i = 0; i <= st.Count(); ++i) printf("    border %u: %.1f,%.1f - %.1f,%.1f\n", i, st.borders[i].start.x/256.0, st.borders[i].start.y/256.0, st.borders[i].end.x/256.0, st.borders[i].end.y/256.0);
      for (unsigned i = 0; i < st.Count(); ++i) printf("    entry %u: %.1f,%.1f - %.1f,%.1f\n", i, st.entries[i].segment.start.x/256.0, st.entries[i].segment.start.y/256.0, st.entries[i].segment.end.x/256.0, st.entries[i].segment.end.y/256.0);
      // The start pattern and the left row indicator take 17 modules each, so data column 0 spans
      // modules 34 to 50.
      for (unsigned i = 0; i < st.Count(); ++i) { auto a = s.ModuleCentre(i, 34 + 17 * c), b = s.ModuleCentre(i, 34 + 17 * c + 16); printf("    truth %u: %.1f,%.1f - %.1f,%.1f\n", i, a.x, a.y, b.x, b.y); }
      if (c == 0) break;
    }
    Rig& f = TheRig(); f.columns.Clear();
    f.search.Start(image, LineThrough(s, image), 1, true, false, true, true, false, false, f.columns);
    for (unsigned i = 0; i < f.columns.count; ++i) printf("  column type %u stop %d n %u\n", f.columns.columns[i].type, f.columns.columns[i].stop, f.columns.columns[i].Count());
    printf("  candidates %u\n", f.search.PdfCandidates().Count());
  }
}
