// A systematic Reed-Solomon encoder over GF(64) (x^6 + x + 1) written from the field's definition:
// the generator has the roots alpha^1 .. alpha^(n-k); data first, checks after, symbol 0 the
// highest power. Tests build codewords with it, independently of the decoder's tables.
#pragma once

#include <vector>

namespace legacy_test {

class Gf64 {
 public:
  Gf64() {
    int v = 1;
    for (int i = 0; i < 63; ++i) {
      exp_[i] = v;
      log_[v] = i;
      v <<= 1;
      if (v & 64) v ^= 0x43;
    }
  }
  int Mul(int a, int b) const { return a == 0 || b == 0 ? 0 : exp_[(log_[a] + log_[b]) % 63]; }
  int Alpha(int e) const { return exp_[e % 63]; }

  std::vector<unsigned short> Encode(const std::vector<unsigned short>& data, int n) const {
    const int checks = n - static_cast<int>(data.size());
    std::vector<int> g{1};  // highest power first
    for (int r = 1; r <= checks; ++r) {
      std::vector<int> next(g.size() + 1, 0);
      for (std::size_t i = 0; i < g.size(); ++i) {
        next[i] ^= g[i];
        next[i + 1] ^= Mul(g[i], Alpha(r));
      }
      g = next;
    }
    std::vector<int> work(data.begin(), data.end());
    work.resize(n, 0);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const int c = work[i];
      if (c == 0) continue;
      for (std::size_t j = 0; j < g.size(); ++j) work[i + j] ^= Mul(c, g[j]);
    }
    std::vector<unsigned short> out(data.begin(), data.end());
    for (int i = static_cast<int>(data.size()); i < n; ++i) out.push_back(static_cast<unsigned short>(work[i]));
    return out;
  }

 private:
  int exp_[63]{};
  int log_[64]{};
};

}  // namespace legacy_test
