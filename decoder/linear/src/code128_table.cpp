/*
 * Builds the lookup that turns the bar pattern of a Code 128 symbol character into its meaning.
 * The constructor spells out each width string as modules, derives a row number from them and
 * stores the meanings in code sets A, B and C beside the symbol value. Table() hands out the
 * finished rows by reference, without a copy.
 */
#include "linear/code128.h"

namespace DEC2DZarn {

namespace {

// Bar and space widths of the 107 symbol characters, by symbol value (the stop without its
// terminating bar).
const char* const kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "233111",
};

struct Code128Table {
  std::uint8_t rows[256][4];

  Code128Table() {
    // Rows that no character maps to keep these defaults; 255 lies above the highest symbol value,
    // 106.
    for (auto& row : rows) {
      row[0] = row[1] = row[2] = Code128Decoder::kNone;
      row[3] = 255;
    }
    using D = Code128Decoder;
    // Meanings of values 96-106 in code sets A, B and C.
    const std::uint8_t functions[11][3] = {
        {D::kFnc3, D::kFnc3, 96},         {D::kFnc2, D::kFnc2, 97},         {D::kShift, D::kShift, 98},
        {D::kCodeC, D::kCodeC, 99},       {D::kCodeB, D::kFnc4, D::kCodeB}, {D::kFnc4, D::kCodeA, D::kCodeA},
        {D::kFnc1, D::kFnc1, D::kFnc1},   {D::kStartA, D::kStartA, D::kStartA},
        {D::kStartB, D::kStartB, D::kStartB}, {D::kStartC, D::kStartC, D::kStartC},
        {D::kStop, D::kStop, D::kStop},
    };
    for (unsigned value = 0; value < 107; ++value) {
      // Modules are shifted in from the left, bars as 0 and spaces as 1: value 0, "212222", gives
      // 00100110011, or 307.
      unsigned word = 0;
      bool space = false;
      for (const char* w = kWidths[value]; *w != 0; ++w, space = !space) {
        for (int m = 0; m < *w - '0'; ++m) word = (word << 1) | (space ? 1u : 0u);
      }
      // The first module is a bar, so the 11-bit word stays below 1024 and the index below 256.
      // The two dropped bits lose nothing: the last module is a space, and the one before it
      // follows from the even number of bar modules. 307 goes to row 76.
      std::uint8_t* row = rows[word >> 2];
      if (value < 96) {
        // Set A has its control characters after the first 64 values: 64 becomes 0 and 95 becomes
        // 31.
        row[0] = static_cast<std::uint8_t>(value < 64 ? value + 32 : value - 64);
        row[1] = static_cast<std::uint8_t>(value + 32);
      } else {
        row[0] = functions[value - 96][0];
        row[1] = functions[value - 96][1];
      }
      row[2] = value < 96 ? static_cast<std::uint8_t>(value) : functions[value - 96][2];
      row[3] = static_cast<std::uint8_t>(value);
    }
  }
};

const Code128Table kTable;

}  // namespace

const std::uint8_t (&Code128Decoder::Table())[256][4] { return kTable.rows; }

}  // namespace DEC2DZarn
