// Code options the application applies after decoding: concatenation marks, marker removal, the
// two-line book code and the Codabar pair join.
#include <cstring>

#include "formatting/symbology.h"

namespace {

void MarkPiece(DecodeResult& r, std::int32_t index) {
  r.appendKind = 1;
  r.appendId = 0;
  r.appendTotal = -1;
  r.appendIndex = index;
  r.concatenation = true;
}

// Removes each 0x81; the byte that moves into its place is not looked at, so a pair leaves one.
void RemoveMarkers(DecodeResult& r) {
  for (std::int32_t i = 0; i < r.length; ++i) {
    if (r.data[i] == 0x81) {
      std::memmove(r.data + i, r.data + i + 1, static_cast<std::size_t>(r.length - i - 1));
      --r.length;
    }
  }
}

bool StartsWith(DecodeResult const& r, char const* head) {
  const std::size_t n = std::strlen(head);
  return r.length >= static_cast<std::int32_t>(n) && std::memcmp(r.data, head, n) == 0;
}

}  // namespace

void Code39Symbol::ExecuteEffectOfCodeOption(DecodeResult& r) {
  if (!GetConcatenation()) return;
  if (r.length > 0 && r.data[0] == ' ') {
    std::memmove(r.data, r.data + 1, static_cast<std::size_t>(r.length - 1));
    --r.length;
    MarkPiece(r, 0);
  } else {
    MarkPiece(r, -1);
  }
}

void Code128Symbol::ExecuteEffectOfCodeOption(DecodeResult& r) {
  if (GetConcatenation()) MarkPiece(r, r.Bit(3) ? 0 : -1);  // FNC2 in the symbol: more follows
  RemoveMarkers(r);
}

void GS1128Symbol::ExecuteEffectOfCodeOption(DecodeResult& r) { RemoveMarkers(r); }

void EAN13Symbol::ExecuteEffectOfCodeOption(DecodeResult& r) {
  if (!GetTwoLineBookCodeEnable()) return;
  const bool bind = GetTwoLineBookCodeConcatenation();
  if (StartsWith(r, "978")) {
    r.identifier = SYMBOLOGY_ID_EAN13;
    r.appendId = 0;
    r.appendTotal = 2;
    r.appendIndex = 0;
    if (!bind) {
      r.appendKind = 2;
      return;
    }
    r.appendKind = 1;
    if (GetTwoLineBookCodeSeparatorComma()) {
      unsigned char infix[8];
      const unsigned n = TextBytes(infix_, infix, sizeof infix);
      // Checked before copying: the infix never writes past the label's buffer.
      if (r.length + static_cast<std::int32_t>(n) <= static_cast<std::int32_t>(DecodeResult::kCapacity)) {
        std::memcpy(r.data + r.length, infix, n);
        r.length += static_cast<std::int32_t>(n);
      }
    }
  } else if (StartsWith(r, "191") || StartsWith(r, "192")) {
    r.identifier = SYMBOLOGY_ID_EAN13;
    r.appendId = 0;
    r.appendTotal = 2;
    r.appendIndex = 1;
    r.appendKind = bind ? 1 : 2;
  }
}

void CodabarSymbol::InitializeConcatenation() {
  storedKind_ = 0;
  storedLength_ = 0;
  storedText_[0] = 0;
}

int CodabarSymbol::Concatenation(DECODE_DATA* d, unsigned int) {
  const bool abc = GetAbcCodeEnable(), cx = GetCxCodeEnable();
  if (!abc && !cx) return 0;
  const unsigned kind = (d->modifier >> 11) & 0xFu;
  if (kind == 0) return GetNormalCodeEnable() ? 0 : 4;
  const unsigned length = d->length > 0 ? static_cast<unsigned>(d->length) : 0u;
  if (storedKind_ != 0) {
    if (storedKind_ == kind) {
      // Compared over the label's length, ending early at a zero byte on either side.
      bool same = true;
      for (unsigned i = 0; i < length; ++i) {
        const unsigned char a = d->data[i], b = i <= storedLength_ ? storedText_[i] : 0;
        if (a != b) {
          same = false;
          break;
        }
        if (a == 0) break;
      }
      if (same) return 3;
    }
    const bool bit11 = (d->modifier >> 11) & 1u, bit12 = (d->modifier >> 12) & 1u;
    const bool bit13 = (d->modifier >> 13) & 1u, bit14 = (d->modifier >> 14) & 1u;
    int front = -1;  // 1: the stored half goes first, 0: last
    if (abc && (storedKind_ & 1) && bit12) front = 1;
    else if (abc && (storedKind_ & 2) && bit11) front = 0;
    else if (cx && (storedKind_ & 4) && bit14) front = 1;
    else if (cx && (storedKind_ & 8) && bit13) front = 0;
    if (front >= 0) {
      if (length + storedLength_ > DecodeResult::kCapacity) {
        // The pair would not fit the label's buffer: neither half goes out.
        InitializeConcatenation();
        return kJoinTooLong;
      }
      if (front == 1) {
        std::memmove(d->data + storedLength_, d->data, length);
        std::memcpy(d->data, storedText_, storedLength_);
      } else {
        std::memcpy(d->data + length, storedText_, storedLength_);
      }
      d->length = static_cast<std::int32_t>(length + storedLength_);
      InitializeConcatenation();
      return 2;
    }
  }
  if (length > kStoredCapacity) return 0;  // too long to hold: goes out on its own
  storedKind_ = static_cast<unsigned char>(kind);
  storedLength_ = length;
  std::memcpy(storedText_, d->data, length);
  storedText_[length] = 0;
  return 1;
}
