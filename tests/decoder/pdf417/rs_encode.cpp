#include "zint_codewords.h"

namespace pdftest {

std::vector<std::uint16_t> RsEncode(const std::vector<std::uint16_t>& data, unsigned ec) {
  // Generator (x - 3)(x - 9)...(x - 3^ec), highest power first.
  std::vector<unsigned> g{1};
  unsigned root = 1;
  for (unsigned j = 0; j < ec; ++j) {
    root = root * 3 % 929;
    std::vector<unsigned> next(g.size() + 1, 0);
    for (std::size_t i = 0; i < g.size(); ++i) {
      next[i] = (next[i] + g[i]) % 929;
      next[i + 1] = (next[i + 1] + 929 - g[i] * root % 929) % 929;
    }
    g = next;
  }
  std::vector<unsigned> rem(ec, 0);
  for (std::uint16_t d : data) {
    const unsigned t = (d + rem[0]) % 929;
    for (unsigned i = 0; i + 1 < ec; ++i) rem[i] = (rem[i + 1] + 929 - t * g[i + 1] % 929) % 929;
    rem[ec - 1] = (929 - t * g[ec] % 929) % 929;
  }
  // rem holds the remainder of data * x^ec; the check words are its negation.
  std::vector<std::uint16_t> out;
  for (unsigned r : rem) out.push_back(static_cast<std::uint16_t>((929 - r) % 929));
  return out;
}

}  // namespace pdftest
