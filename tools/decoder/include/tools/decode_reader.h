// The host image decoder: the real decoder library with its property records filled from the real
// settings tree (factory defaults, changed by command frames), run on image files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imagefile/load_frame.h"

struct tagDecodedLabel;

namespace readerd_decode {

struct Label {
  std::uint32_t symbology = 0;
  std::string name;
  std::string aim;
  char codeId = 0;
  std::int32_t corners[8] = {};
  std::string data;
  std::int32_t structuredAppend[4] = {};  // present, parity, total, position
};

class DecodeReader {
 public:
  DecodeReader();
  ~DecodeReader();
  DecodeReader(const DecodeReader&) = delete;
  DecodeReader& operator=(const DecodeReader&) = delete;

  // Evaluates TEXT as one command frame (ESC TEXT CR); the reply bytes are returned.
  std::string Command(const std::string& text);
  // Every label found on the frame (the frame may be filtered in place). With takeFirst the first label
  // is accepted as the reading state machine of a single read does, which ends the frame's search.
  std::vector<Label> Decode(std::vector<std::uint16_t>& frame, bool takeFirst = false);
  // The same, also handing each new label to hook inside the decoder's callback (its identifier
  // pointer is valid only there).
  using LabelHook = void (*)(void* context, const tagDecodedLabel* label);
  std::vector<Label> Decode(std::vector<std::uint16_t>& frame, bool takeFirst, LabelHook hook, void* context);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// One label as a line of text: symbology name, AIM identifier, code ID, corners and the data with
// non-printable bytes escaped as \xHH.
std::string Describe(const Label& label);
const char* SymbologyName(std::uint32_t symbology);

}  // namespace readerd_decode
