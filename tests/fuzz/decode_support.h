// What the decoder target needs besides its frames: the settings it decodes under and a decoder
// handle that is new for every input.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/dec2d_api.h"
#include "fuzz_support.h"

namespace fuzz {

// The settings record of the process's settings library, registered with the decoder.
const DEC2DZarn::DEC2DProperty* DecodeRecord();

// Factory settings with every read switch of the tree on, then "set" commands (an input's own
// settings); a refused setting is a fault of the harness. The full way walks the tree back to
// factory and sends every switch again; ApplyDecodeSettings brings the settings images back to
// where the full way leaves them before the commands and sends only the commands: the same images
// (support_test shows it) at a fraction of the cost.
void ApplyDecodeSettingsInFull(const std::string& commands);
void ApplyDecodeSettings(const std::string& commands);

// A decoder handle, new for every input as DEC2D_CreateDecoderHandle builds it, without the cost of
// building one (some 15 MB, mostly scratch, and the decoders' tables): built once into storage of
// its own, then brought back byte for byte by a PageGuard. That is a complete reset because a
// handle holds all it has in its own bytes: building one allocates nothing, nor does decoding, the
// build reads no setting's value (they are read at the moment of use), and what the handle points
// to outside itself (the settings record, constant tables) it never writes. support_test shows it.
class FreshDecoder {
 public:
  explicit FreshDecoder(const DEC2DZarn::DEC2DProperty* record);
  ~FreshDecoder();
  FreshDecoder(const FreshDecoder&) = delete;
  FreshDecoder& operator=(const FreshDecoder&) = delete;
  // The handle as it was built.
  DEC2D_HANDLE Handle();
  // Where the handle lives (for tests).
  unsigned char* Storage() const { return storage_; }
  std::size_t Size() const;
  const PageGuard& Guard() const { return *guard_; }

 private:
  unsigned char* storage_ = nullptr;
  std::size_t page_ = 0, mapped_ = 0;
  DEC2D_HANDLE handle_ = nullptr;
  std::unique_ptr<PageGuard> guard_;
};

}  // namespace fuzz
