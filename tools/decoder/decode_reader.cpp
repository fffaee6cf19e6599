/*
 * Runs the decoder library on one frame of pixels at a time and collects the labels it reports.
 * The constructor ties a property record, built on the settings tree, to a decoder handle;
 * commands evaluated later change that tree. Each decode registers a callback with a collection on
 * its own stack, signals a trigger press and runs the engine. The callback copies each new label
 * out and tells the engine by its return value whether to stop.
 */
#include "tools/decode_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/command_language.h"
#include "core/decoded_label.h"
#include "engine/dec2d_api.h"
#include "handle/addons.h"
#include "core/dec2d_property.h"
#include "settings/settings.h"

namespace readerd_decode {

namespace {

// Reply bytes of a command, collected.
class StringOutput : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override {
    text.push_back(c);
    return true;
  }
  bool Flush() override { return true; }
  std::string text;
};

struct Collection {
  std::vector<Label> labels;
  bool takeFirst = false;
  bool productKeys = false;  // /read/win_product_key
  DecodeReader::LabelHook hook = nullptr;
  void* hookContext = nullptr;
};

// True accepts the label and ends the search, false asks for more. A repeat is dropped before the
// hook runs, so the hook sees each symbology and data pair once per frame.
bool Collect(void* context, const tagDecodedLabel* label) {
  Collection& collection = *static_cast<Collection*>(context);
  auto& labels = collection.labels;
  Label l;
  l.symbology = DEC2D_GetSymbology(label->identifier);
  l.name = SymbologyName(l.symbology);
  char aim[11] = {};
  DEC2D_GetAIMIdentifier(label->identifier, aim, sizeof aim);
  l.aim = aim;
  l.codeId = DEC2D_GetZarnIdentifier(label->identifier);
  // Corners are flattened as x, y pairs: corner 2 lands in elements 4 and 5.
  for (int i = 0; i < 4; ++i) {
    l.corners[2 * i] = label->region->corner[i].x;
    l.corners[2 * i + 1] = label->region->corner[i].y;
  }
  // The explicit length keeps zero bytes inside the data.
  l.data.assign(label->data, label->length);
  if (label->structuredAppend != nullptr) {
    l.structuredAppend[0] = label->structuredAppend->present;
    l.structuredAppend[1] = label->structuredAppend->id;
    l.structuredAppend[2] = label->structuredAppend->total;
    l.structuredAppend[3] = label->structuredAppend->position;
  }
  // Position is not compared, so two identical codes in different places on one frame give one
  // label.
  for (const Label& seen : labels) {
    if (seen.symbology == l.symbology && seen.data == l.data) return false;
  }
  labels.push_back(l);
  if (collection.hook != nullptr) collection.hook(collection.hookContext, label);
  // The engine looks for the key above a Code 128 of 15 bytes only once the Code 128 was taken, as
  // the reader's application takes it: the search for further symbols ends there.
  if (collection.productKeys && l.symbology == SYMBOLOGY_CODE128 && l.data.size() == 15) return true;
  return collection.takeFirst;  // false: look on for further symbols
}

}  // namespace

struct DecodeReader::Parts {
  std::unique_ptr<DEC2DZarn::DEC2DProperty> record;
  DEC2D_HANDLE decoder = nullptr;
};

DecodeReader::DecodeReader() : parts_(new Parts) {
  zarn_configuration::GetCommandLanguage();
  Parts& p = *parts_;
  p.record.reset(new DEC2DZarn::DEC2DProperty(zarn_configuration::Root()));
  DEC2D_SetDec2DProperty(p.record.get());
  p.decoder = DEC2D_CreateDecoderHandle();  // with every decoder of the library in it
  DEC2D_ADDONS_ImplementSingletonOCR(p.decoder);  // and the add-ons, as the application has them
}

DecodeReader::~DecodeReader() {
  // This runs before parts_ is destroyed, so the property record outlives the decoder that was
  // created with it.
  if (parts_->decoder != nullptr) DEC2D_DeleteDecoderHandle(parts_->decoder);
}

std::string DecodeReader::Command(const std::string& text) {
  const std::string frame = "\x1b" + text + "\r";
  StringOutput out;
  zarn_configuration::GetCommandLanguage().Evaluator().Evaluate(frame.data(), static_cast<unsigned>(frame.size()),
                                                                 out);
  return out.text;
}

std::vector<Label> DecodeReader::Decode(std::vector<std::uint16_t>& frame, bool takeFirst) {
  return Decode(frame, takeFirst, nullptr, nullptr);
}

std::vector<Label> DecodeReader::Decode(std::vector<std::uint16_t>& frame, bool takeFirst, LabelHook hook,
                                        void* context) {
  Collection collection;
  collection.takeFirst = takeFirst;
  collection.hook = hook;
  collection.hookContext = context;
  // Asked anew on every call, so a command sent between two frames counts for the next one.
  collection.productKeys = Command("get /read/win_product_key").find("true") != std::string::npos;
  if (parts_->decoder == nullptr || frame.size() < static_cast<std::size_t>(imagefile::kWidth) * imagefile::kHeight) return {};
  // Registered again for each frame because the context points at this call's local collection.
  DEC2D_ImplementFormatter(parts_->decoder, &collection, 0, 0, Collect);
  DEC2D_OnTriggerDown(parts_->decoder);
  // As the application calls it: the frame's row count minus one as the height.
  DEC2D_Main(parts_->decoder, imagefile::kWidth, imagefile::kHeight - 1, imagefile::kWidth, frame.data(), nullptr);
  // A member of a local is not moved implicitly; without std::move the labels would be copied.
  return std::move(collection.labels);
}

const char* SymbologyName(std::uint32_t symbology) {
  // The bound check keeps the table index in range; any value from the count upwards is named OCR.
  return symbology < DEC2DZarn::kSymbologyCount ? DEC2DZarn::kSymbologyFacts[symbology].name : "OCR";
}

std::string Describe(const Label& label) {
  char head[160];
  std::snprintf(head, sizeof head, "%s %s %c (%d,%d) (%d,%d) (%d,%d) (%d,%d) ", label.name.c_str(), label.aim.c_str(),
                label.codeId != 0 ? label.codeId : '-', label.corners[0], label.corners[1], label.corners[2],
                label.corners[3], label.corners[4], label.corners[5], label.corners[6], label.corners[7]);
  std::string line = head;
  for (unsigned char c : label.data) {
    // The backslash is escaped too, so an escape can't be confused with data: the bytes 41 5C 1D
    // become A\x5C\x1D.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      line.push_back(static_cast<char>(c));
    } else {
      // Four characters and the terminating zero; c being unsigned keeps bytes from 0x80 up at two
      // digits.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      line += esc;
    }
  }
  return line;
}

}  // namespace readerd_decode
