// Holds back a UPC/EAN label read without its add-on for a while, so that a read of the same
// symbol with its add-on can win.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/timed_event.h"
#include "formatting/decode_result.h"

class UpcaAddonSymbol;
class UpceAddonSymbol;
class EAN13AddonSymbol;
class EAN8AddonSymbol;

class AddonWait {
 public:
  // Answer of IsAddonWaitEnabled: which symbologies have an add-on enabled.
  enum Flags : unsigned {
    kNone = 0,
    kUpcA = 1,
    kUpcE = 2,
    kEan13 = 4,
    kEan8 = 8,
  };

  static AddonWait& getInstance();

  // True holds the label back.
  bool Check(SymbologyIdentifier symbology);
  // The identifier is not used: the flags come from the add-on symbologies' options.
  Flags IsAddonWaitEnabled(SymbologyIdentifier symbology);
  static bool WaitForAddon(SymbologyIdentifier symbology, Flags flags);
  static void OnTimeout() {}
  // Done when reading starts.
  void Reset();

  AddonWait();
  ~AddonWait() = default;
  AddonWait(const AddonWait&) = delete;
  AddonWait& operator=(const AddonWait&) = delete;

 private:
  UpcaAddonSymbol* upcaAddon_;
  UpceAddonSymbol* upceAddon_;
  EAN13AddonSymbol* ean13Addon_;
  EAN8AddonSymbol* ean8Addon_;
  // Check runs on the decode thread and Reset on the thread that starts reading: one at a time.
  std::mutex mutex_;
  std::atomic<std::uint32_t> waiting{0};
  TimedEvent timer;
};
