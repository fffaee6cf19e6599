// Saving and loading the banks and the custom default as JSON lines.
#include "settings/settings.h"

namespace zarn_configuration {

namespace {

constexpr WriteFlag kBankZeroLine = kWriteDifferences | kWriteHidden;
constexpr WriteFlag kOtherBankLine = kBankZeroLine | kWriteNoNoBank;

void SelectStoredBank(ConfigurationManager& m) {
  unsigned bank = m.StoredBankNo();
  m.SetBankNoFast(bank < ConfigurationManager::kBanks ? bank : 0);
}

void Forget(ConfigurationManager& m) {
  m.ClearPending();
  m.Backups().Clear();
}

// Reads one line into the current image. Empty: *empty and true. A line that fails, or that
// leaves an impossible bank number behind, is rolled back.
bool ReadLine(ConfigurationManager& m, InputStream& in, bool* empty) {
  InputUntilStream line(in, '\r');
  PeekTakeInputStream peek(line);
  char c;
  // The LF of a CR LF line end belongs to the previous line: "\n\r" is an empty line.
  if (peek.Peek(c) && c == '\n') peek.Take(c);
  *empty = !peek.Peek(c);
  if (*empty) return true;
  bool ok = m.Root().Read(peek, 0);
  while (peek.Take(c)) {
  }
  if (ok && (m.Backups().Overflowed() || m.StoredBankNo() >= ConfigurationManager::kBanks)) ok = false;
  if (!ok) {
    m.Backups().Restore();
    Forget(m);
  }
  return ok;
}

bool WriteLine(ConfigurationManager& m, OutputStream& out, WriteFlag flags) {
  JSONOutputStream json(out);
  m.Root().Write(json, flags);
  return out.Write('\r');
}

}  // namespace

bool Export(ConfigurationManager& m, OutputStream& out) {
  bool written = true;
  for (unsigned bank = 0; bank < ConfigurationManager::kBanks && written; ++bank) {
    m.SetBankNoFast(bank);
    written = WriteLine(m, out, bank == 0 ? kBankZeroLine : kOtherBankLine);
  }
  SelectStoredBank(m);
  return written && out.Flush();
}

bool Import(ConfigurationManager& m, InputStream& in) {
  for (unsigned bank = 0; bank < ConfigurationManager::kBanks; ++bank) {
    m.SetBankNoFast(bank);
    bool empty;
    if (!ReadLine(m, in, &empty)) {
      SelectStoredBank(m);
      return false;
    }
    if (empty) continue;
    if (bank == 0 || bank == m.StoredBankNo()) {
      // Bank 0 carries the shared values and the active bank is what components read: announce.
      if (!m.Commit()) {
        SelectStoredBank(m);
        return false;
      }
    } else {
      Forget(m);
    }
  }
  SelectStoredBank(m);
  return true;
}

bool ExportCustomDefault(ConfigurationManager& m, OutputStream& out) {
  m.SetBankToCustomDefaultFast();
  bool written = WriteLine(m, out, kBankZeroLine);
  SelectStoredBank(m);
  return written && out.Flush();
}

bool ImportCustomDefault(ConfigurationManager& m, InputStream& in) {
  m.SetBankToCustomDefaultFast();
  bool empty;
  bool ok = ReadLine(m, in, &empty);
  // The custom default's own bank number must be one a later reset can select.
  unsigned custom_bank;
  std::memcpy(&custom_bank, m.Image(1), sizeof custom_bank);
  if (ok && custom_bank >= ConfigurationManager::kBanks) {
    m.Backups().Restore();
    ok = false;
  }
  Forget(m);
  SelectStoredBank(m);
  return ok;
}

}  // namespace zarn_configuration
