#include <cstring>

#include "hanxin/china.h"
#include "legacy_core/field_rs.h"
#include "hanxin/china_state.h"

namespace legacy {


namespace {

ChinaState::ChinaCodewordsWork& Work() { return ChinaEngine().chinaCodewords; }

bool ValidInfo(const CHINA_FUNCTION_INFO_st* info) {
  int size, m, r, k;
  if (get_size_CHINA(&size, info->version) != 0) return false;
  get_param_M(&m, info->version);
  get_param_R(&r, info->version);
  get_param_K(&k, info->version);
  return info->size == size && info->param_M == m && info->param_R == r && info->param_K == k &&
         info->ecc_level >= 0 && info->ecc_level <= 3 && info->mask >= 0 && info->mask <= 3;
}

// A function module and its mirror across the diagonal: every rule holds both ways.
void MarkBoth(int size, int row, int col) {
  if (row < 0 || col < 0 || row >= size || col >= size) return;
  ChinaEngine().CHINA_module_map[row * kChinaMapStride + col] = 2;
  ChinaEngine().CHINA_module_map[col * kChinaMapStride + row] = 2;
}

void MarkRows(int size, int row, int from, int to) {
  for (int c = from; c <= to; ++c) MarkBoth(size, row, c);
}

// Whether every block of one level corrects within the margin, and with how many corrections in all;
// the byte sequence is left as it is.
bool BlocksHold(int v, int level, int& corrections) {
  corrections = 0;
  int at = 0;
  for (int g = 0; g < 3; ++g) {
    const int blocks = CHINA_rs_block_count[v][level][g], len = CHINA_rs_block_n[v][level][g];
    const int checks = CHINA_rs_block_2t[v][level][g];
    for (int b = 0; b < blocks; ++b) {
      for (int k = 0; k < len; ++k) Work().g_block[k] = ChinaEngine().CHINA_byte_sequence[at + k];
      const int e = CorrectErrs_COM(4, Work().g_block, gflog_CHINA, gfpwr_CHINA, 256, len, len - checks, 0, Work().g_erasures, 0);
      if (e < 0 || 2 * e >= checks) return false;
      corrections += e;
      at += len;
    }
  }
  return true;
}

}  // namespace

int mark_CHINA_function_modules(const CHINA_FUNCTION_INFO_st* info) {
  if (!ValidInfo(info)) return -1;
  const int size = info->size, m = info->param_M;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      MarkBoth(size, r, c);
      MarkBoth(size, r, size - 9 + c);
      MarkBoth(size, size - 9 + r, c);
      MarkBoth(size, size - 9 + r, size - 9 + c);
    }
  }
  if (m == 0) return 0;
  int p[kChinaLattice];
  p[0] = 0;
  for (int l = 1; l <= m + 1; ++l) p[l] = info->param_R - 1 + info->param_K * (l - 1);
  for (int l = 1; l <= m + 1; ++l) {
    for (int j = 0; j <= m; ++j) {
      if (((j + l) & 1) == 0) continue;
      const bool corner = l == m + 1 && j == m;
      const int from = corner ? p[m] - 1 : (p[j] - 1 < 0 ? 0 : p[j] - 1);
      const int to = corner ? p[m] + 1 : p[j + 1];
      MarkRows(size, p[l] - 1, from, to);
      MarkRows(size, p[l], from, to);
    }
  }
  for (int j = 1; j <= m; j += 2) {
    MarkRows(size, 0, p[j] - 1, p[j + 1] + 1 > size - 1 ? size - 1 : p[j + 1] + 1);
    if (j + 1 <= m) {
      MarkRows(size, 0, p[j + 1] - 1, p[j + 1] + 1);
      MarkRows(size, 1, p[j + 1] - 1, p[j + 1] + 1);
    }
  }
  return 0;
}

int CHINA_mask_bit(int mask, int i, int j) {
  switch (mask) {
    case 1: return ((i + j) & 1) == 0 ? 1 : 0;
    case 2: return (((i + j) % 3 + j % 3) & 1) == 0 ? 1 : 0;
    case 3: return ((i % j + j % i + i % 3 + j % 3) & 1) == 0 ? 1 : 0;
    default: return 0;
  }
}

int CHINA_deinterleave_position(int n, int total) {
  const int q = total / 13, r = total % 13;
  if (n < r * (q + 1)) return (n % (q + 1)) * 13 + n / (q + 1);
  const int rest = n - r * (q + 1);
  return (rest % q) * 13 + rest / q + r;
}

int read_CHINA_codewords(const CHINA_FUNCTION_INFO_st* info) {
  if (mark_CHINA_function_modules(info) != 0) return -1;
  const int size = info->size, total = kChinaTotalCodewords[info->version - 1];
  // No byte of an earlier symbol may reach the correction.
  std::memset(ChinaEngine().CHINA_byte_sequence, 0, sizeof ChinaEngine().CHINA_byte_sequence);
  int n = 0, bits = 0, value = 0;
  for (int row = size - 1; row >= 0; --row) {
    const int i = size - row;
    for (int col = 0; col < size; ++col) {
      const unsigned short module = ChinaEngine().CHINA_module_map[row * kChinaMapStride + col];
      if (module == 2) continue;
      value = (value << 1) | ((module & 1) ^ CHINA_mask_bit(info->mask, i, col + 1));
      if (++bits == 8) {
        if (n < total) ChinaEngine().CHINA_byte_sequence[CHINA_deinterleave_position(n, total)] = static_cast<unsigned char>(value);
        ++n;
        bits = 0;
        value = 0;
      }
    }
  }
  const int v = info->version - 1;
  // Blocks of one level read as those of a level with fewer checks pass as its codewords: a block
  // there spans whole blocks of the other, each a codeword of every root it has. The level comes
  // from the function information, which may be taken uncorrected; a higher level whose blocks all
  // hold with no more corrections is the symbol's. (Blocks of a lower level never hold so as those
  // of a higher one; a sparse one may lie within a higher level's larger margin of its zero word.)
  int level = info->ecc_level, corrections = 0, higher = 0;
  if (BlocksHold(v, level, corrections)) {
    for (int l = 3; l > info->ecc_level; --l) {
      if (BlocksHold(v, l, higher) && higher <= corrections) {
        level = l;
        break;
      }
    }
  }
  int at = 0, out = 0;
  for (int g = 0; g < 3; ++g) {
    const int blocks = CHINA_rs_block_count[v][level][g], len = CHINA_rs_block_n[v][level][g];
    const int checks = CHINA_rs_block_2t[v][level][g];
    for (int b = 0; b < blocks; ++b) {
      for (int k = 0; k < len; ++k) Work().g_block[k] = ChinaEngine().CHINA_byte_sequence[at + k];
      const int e = CorrectErrs_COM(4, Work().g_block, gflog_CHINA, gfpwr_CHINA, 256, len, len - checks, 0, Work().g_erasures, 0);
      // Correcting t codewords or more leaves too little margin against a wrong codeword.
      if (e < 0 || 2 * e >= checks) {
        register_CHINA_area(kResultNone, kResultNone);
        return -1;
      }
      for (int k = 0; k < len - checks; ++k) ChinaEngine().CHINA_byte_sequence[out++] = static_cast<unsigned char>(Work().g_block[k]);
      at += len;
    }
  }
  ChinaEngine().CHINA_total_byte_count = out;
  return 0;
}

}  // namespace legacy
