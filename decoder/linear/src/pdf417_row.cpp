#include "linear/pdf417_row.h"

#include "pdf417/pdf_character.h"

namespace DEC2DZarn {

namespace {

// Finder windows delete noise more cautiously than codeword windows.
constexpr int kFinderMode = 1, kCodewordMode = 2;

BarSymbol FromPdf(const BarSymbolForPDF& s) {
  return BarSymbol{s.pattern, s.begin, s.end, s.moduleWidth, s.contrast, 0};
}

// The next character may be two modules narrower or wider than the last.
unsigned Narrowest(const CommonPartialScanData& w) { return static_cast<unsigned>(w.Width()) * 17u / 19u; }
unsigned Widest(const CommonPartialScanData& w) { return static_cast<unsigned>(w.Width()) * 19u / 17u; }

}  // namespace

PDF417RowDecoder::PDF417RowDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                                   const PdfSettings& group)
    : BarSymbolDecoder(SYMBOLOGY_PDF417, detail, tuning), group_(group) {
  PDFCharacterTable::Initialize();
}

bool PDF417RowDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                           bool& inverted, bool& reversed) const {
  if (!group_.pdf417.Bool()) return false;
  PDFFinderPartialScanData finder(kFinderMode);
  if (!finder.SetLevels(line)) return false;
  // A window without weights reads as a start or stop wherever its widths fit one (every weight
  // test passes on zero weights); when no deletion can follow and the widths fit none, the chain
  // ends here, unweighed.
  if (finder.DeletionRefused()) {
    BarSymbolForPDF widths[2];
    if (finder.CalcStartStopBarSymbols(widths) == 0) return false;
  }
  finder.SetWeights();
  PDFFinderPartialScanData openingWindow(kFinderMode);
  BarSymbolForPDF opening{}, symbol{};
  bool found = false;
  do {
    BarSymbolForPDF reads[2];
    const unsigned directions = finder.CalcStartStopBarSymbols(reads);
    if (directions == 0) continue;
    // A backward find at the same position wins over a forward one.
    const int r = (directions & 2u) != 0 ? 1 : 0;
    openingWindow = finder;
    opening = reads[r];
    reversed = r != 0;
    inverted = finder.elements[0].bright != reversed;
    found = true;
  } while (finder.DeleteNoise());
  if (!found || !bars.Push(FromPdf(opening))) return false;

  PDFPartialScanData word(kCodewordMode), last(kCodewordMode);
  if (!word.SetNextRunLengthData(openingWindow, Narrowest(openingWindow), Widest(openingWindow)) ||
      !word.CalcBarSymbolForSmaller(reversed, symbol)) {
    return false;
  }
  // The first codeword only names the row's cluster; every later one must share it.
  const std::uint32_t cluster = symbol.kind;
  for (;;) {
    last = word;
    if (!word.SetNextRunLengthData(Narrowest(last), Widest(last)) || !word.CalcBarSymbolForSmaller(reversed, symbol) ||
        symbol.kind != cluster) {
      break;
    }
    if (!bars.Push(FromPdf(symbol))) return false;
  }
  // A start must be closed by a stop and a stop by a start.
  if (finder.SetNextRunLengthData(last, Narrowest(last), Widest(last)) &&
      finder.CalcStartStopBarSymbol(reversed, symbol) && symbol.pattern != opening.pattern) {
    return bars.Push(FromPdf(symbol));
  }
  // The closing pattern, squeezed into six-module elements, may pass for a codeword of the row's
  // cluster; then the last codeword taken is the closing pattern itself.
  if (bars.Count() < 2) return false;
  const PDFFinderPartialScanData closing(last);
  if (!closing.CalcStartStopBarSymbol(reversed, symbol) || symbol.pattern == opening.pattern) return false;
  bars.Pop();
  return bars.Push(FromPdf(symbol));
}

bool PDF417RowDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  (void)bars, (void)reversed;
  out.data.Clear();
  out.symbology = Symbology();
  out.modifier = 0;
  return true;
}

}  // namespace DEC2DZarn
