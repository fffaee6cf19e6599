// The formatter: turns each decoded label into the records the host receives. It derives the
// application's symbology number, applies the code options that hold or join pieces, converts
// ECI and code pages for the HID keyboard, adds prefixes, suffixes and specials, and queues the
// records with the good-read indication.
//
// The formatter reaches its neighbours (output queue, LEDs, buzzer, interface code, the one-shot
// concatenation timer) only through FormatterServices and ConcatenationTimer, which the
// application wires to the real objects. It has no lock of its own: formatting a label and
// StopFormatter must be serialised by the caller (FormattingLock()).
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "formatting/data_edit.h"
#include "formatting/decode_data_byte.h"
#include "formatting/decode_result.h"
#include "formatting/output_record.h"

struct tagDEC2D_REGION;
struct tagStructuredAppend;
class Symbology;

namespace zarn_configuration {
class CommonPropertyHandle;
}

// What the formatter needs of the application and the devices.
class FormatterServices {
 public:
  // Queues one record on the output interface.
  virtual void Push(OutputBufferData const& record) = 0;
  // Indicator LEDs: action bits (2 good-read LED, 4 error LED), duration in ms, 0 = off.
  virtual void IndicatorAction(int action, int durationMs) = 0;
  // A preset beep pattern (type, volume).
  virtual void PlayBuzzer(int type, int volume) = 0;
  // The factory interface code: 10 the USB HID keyboard, anything else a serial port.
  virtual unsigned char InterfaceCode() = 0;

 protected:
  ~FormatterServices() = default;
};

// The one-shot timer whose fired flag lets a repeated piece through after its period.
class ConcatenationTimer {
 public:
  // Stops the running wait, clears the fired flag and starts a wait of periodMs (0 never fires).
  virtual void Restart(std::uint64_t periodMs) = 0;
  virtual bool Fired() = 0;
  virtual bool Repeats() { return false; }

 protected:
  ~ConcatenationTimer() = default;
};

// A ConcatenationTimer on a monotonic clock: fired once the period has passed since the restart.
class DeadlineTimer : public ConcatenationTimer {
 public:
  using Clock = std::uint64_t (*)();  // milliseconds
  explicit DeadlineTimer(Clock clock = nullptr);
  void Restart(std::uint64_t periodMs) override;
  bool Fired() override;
  void SetClock(Clock clock) { clock_ = clock; }

 private:
  std::uint64_t Now() const;
  Clock clock_;
  std::uint64_t start_ = 0;
  std::uint64_t period_ = 0;
};

// Serialises formatting a label, StopFormatter and the data-edit configuration; taken once, by the
// outermost caller.
std::mutex& FormattingLock();

class Formatter {
 public:
  struct ECI_LIST {
    std::int32_t position;
    std::string text;
  };
  struct PREFIX_SUFFIX {
    zarn_configuration::CommonPropertyHandle const* prefix;
    zarn_configuration::CommonPropertyHandle const* suffix;
  };
  // One place of a structured-append set.
  struct AppendInfo {
    std::int32_t index = 0;
    std::int32_t total = 0;
    std::uint16_t id = 0;
    DECODE_DATA data;  // data null: empty
  };

  // Answers of DoOptionsNotHandledByDecoder.
  enum OptionAnswer { kOutput = 1, kRepeated = 2, kHeld = 4, kDropped = 5 };

  static Formatter& getInstance();

  Formatter();
  ~Formatter();
  Formatter(Formatter const&) = delete;
  Formatter& operator=(Formatter const&) = delete;

  // Wiring; without services records go nowhere and the interface is serial.
  void SetServices(FormatterServices* services) { services_ = services; }
  void SetTimer(ConcatenationTimer* timer) { timer_ = timer != nullptr ? timer : &ownTimer_; }

  // handle: the label's identifier pointer of the decoder (tagDecodedLabel::identifier).
  void SetDecodeResult(void const* handle, char const* data, unsigned length, tagDEC2D_REGION const* region,
                       tagStructuredAppend const* append, int value);
  void FilterAimIdSymbology(void const* handle);
  void SearchECIPatterns(char const* data, unsigned length);
  bool FormatData();
  bool FormatAndPushToOutputinterface(std::vector<OutputBufferData>& records, unsigned memory);
  void StopFormatter();

  SymbologyIdentifier Identifier() const { return result_.identifier; }
  DecodeResult const& Result() const { return result_; }
  std::vector<ECI_LIST> const& EciList() const { return eciList_; }

  static bool IsGS1(char const* aim);
  static bool Is2DCode(SymbologyIdentifier id);
  bool CanHaveEciSupport() const;

  bool FormatOutputBuffer(std::vector<OutputBufferData>& records, int& count);
  bool ConvertToCodePoints(std::string const& designator, std::vector<unsigned char> const& bytes,
                           std::vector<unsigned int>& codePoints) const;

  bool DecodeDataByteToOutputBuffer(DecodeDataByte const* characters, unsigned count,
                                    std::vector<OutputBufferData>& records) const;
  static bool BuildOutputBufferBasedOnInterface(unsigned char const* bytes, int length,
                                                std::vector<OutputBufferData>& records, unsigned char interfaceCode);
  bool BuildPrefixSuffix(std::vector<unsigned char> const& characters, int n, std::vector<OutputBufferData>& records);
  bool HandleSpecial(unsigned char byte, int n, std::vector<OutputBufferData>& records);
  void ConvertCase(unsigned char* data, std::int32_t length) const;

  int DoOptionsNotHandledByDecoder(Symbology** object);

  static std::vector<PREFIX_SUFFIX const*> const& mapPrefixSuffix();  // 99 places, null: no entry
  static bool DirectKeyCodepoint(unsigned char byte, std::uint32_t& codePoint);

  void SetGS1OutputMode(unsigned mode) { gs1OutputMode_ = mode; }
  // Installs the GS1 conversion script as memory 5; two empty sentences switch it off. 0, or -1
  // when the engine refuses the sentences.
  int SetGS1DataString(unsigned char const* pattern, unsigned char const* format);
  zarn_data_edit::DataWitch& DataEdit() { return engine_; }

  std::size_t HeldPieces() const { return pieces_.size(); }
  std::size_t AppendSlots() const { return slots_.size(); }

 private:
  unsigned char InterfaceCode() const;
  void ClearDataEditState();
  bool AppendLabelText();
  void FreePieces();
  void FreeSlots();
  bool SamePiece(DECODE_DATA const& piece) const;
  bool JoinPieces();
  int StructuredAppend();

  FormatterServices* services_ = nullptr;
  DeadlineTimer ownTimer_;
  ConcatenationTimer* timer_ = &ownTimer_;
  std::vector<DECODE_DATA> pieces_;
  std::vector<AppendInfo> slots_;
  DecodeResult result_;
  unsigned char labelData_[DecodeResult::kCapacity + 1];
  std::vector<ECI_LIST> eciList_;
  // The data-edit engine: its pool holds the texts of the labels the memories may still join.
  zarn_data_edit::DataWitch engine_;
  zarn_data_edit::DataWitchSettings engineSettings_{engine_};
  zarn_string_library::DataWitchFunctionExecutor executor_;
  // A data-edit output: a whole label and its terminator.
  DecodeDataByte editOutput_[DecodeResult::kCapacity + 1];
  // The plain road's characters: a whole label and its terminator.
  static constexpr unsigned kPlainTextCapacity = DecodeResult::kCapacity + 1;
  DecodeDataByte plainText_[kPlainTextCapacity];
  // Whether the last label with an option object was a Codabar label.
  Symbology* previousObject_ = nullptr;
  static constexpr std::size_t kMaxPieces = 256;
  bool tooLong_ = false;
  // GS1 conversion's output mode: whether memory 5's output gets the symbology prefix and suffix.
  unsigned gs1OutputMode_ = 0;
};

// printf-style text of one value.
template <class T>
std::string string_format(std::string const& format, T value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format.c_str(), value);
  return n < 0 ? std::string() : std::string(text);
}
