// Value types of the settings and the typed property handles that read and write them as JSON.
#pragma once

#include <cstring>
#include <type_traits>

#include "settings/enum_names.h"
#include "settings/handles.h"
#include "settings/json.h"

namespace zarn_configuration {

// A text of at most N characters: a count, then N 32-bit character codes. Codes behind the count
// are not part of the value and keep whatever they held.
template <unsigned N>
struct string_t {
  unsigned int count;
  unsigned int codes[N];
};

// A list of at most N elements: a count, then N elements.
template <class T, unsigned N>
struct Array {
  unsigned int count;
  T elements[N];
};

// Stores a factory-default text: bytes from 0x80 up get the top bit of their code word set.
template <unsigned N>
void SetDefaultText(string_t<N>& text, char const* bytes) {
  unsigned n = 0;
  for (; bytes[n] != 0 && n < N; ++n) {
    unsigned char b = static_cast<unsigned char>(bytes[n]);
    text.codes[n] = b < 0x80 ? b : 0x80000000u + b;
  }
  text.count = n;
}

// How each value type goes to and from JSON. ReadInto may leave dst partly written on failure
// for the in-place types (texts and lists); scalars are read into a temporary first.
template <class T, class Enable = void>
struct ValueIO;

template <>
struct ValueIO<bool> {
  static constexpr bool kInPlace = false;
  static bool Write(JSONOutputStream& out, bool const& value) {
    unsigned char byte;
    std::memcpy(&byte, &value, 1);  // any non-zero byte is true
    return json::Write(out, byte != 0);
  }
  static bool ReadInto(PeekTakeInputStream& in, bool& value) { return json::Read(in, value); }
  static bool WriteChoices(JSONOutputStream& out) { return json::Write(out, json::kNull); }
};

template <class T>
struct ValueIO<T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value>::type> {
  static constexpr bool kInPlace = false;
  static bool Write(JSONOutputStream& out, T const& value) {
    return json::WriteNumber(out, std::is_signed<T>::value
                                      ? static_cast<long long>(value)
                                      : static_cast<long long>(static_cast<unsigned long long>(value)));
  }
  static bool ReadInto(PeekTakeInputStream& in, T& value) {
    long long number;
    if (!json::ReadNumber(in, number)) return false;
    value = static_cast<T>(static_cast<unsigned long long>(number));  // low bits, no range check
    return true;
  }
  static bool WriteChoices(JSONOutputStream& out) { return json::Write(out, json::kNull); }
};

template <class E>
struct ValueIO<E, typename std::enable_if<std::is_enum<E>::value>::type> {
  static constexpr bool kInPlace = false;
  static bool Write(JSONOutputStream& out, E const& value) {
    return NamesOf(E{}).Write(out, static_cast<unsigned>(value));
  }
  static bool ReadInto(PeekTakeInputStream& in, E& value) {
    unsigned number;
    if (!NamesOf(E{}).Read(in, number)) return false;
    value = static_cast<E>(number);
    return true;
  }
  static bool WriteChoices(JSONOutputStream& out) { return NamesOf(E{}).WriteChoices(out); }
};

template <unsigned N>
struct ValueIO<string_t<N>> {
  static constexpr bool kInPlace = true;
  static bool Write(JSONOutputStream& out, string_t<N> const& value) {
    return json::WriteString(out, value.codes, value.count <= N ? value.count : N);
  }
  static bool ReadInto(PeekTakeInputStream& in, string_t<N>& value) {
    return json::Read(in, value.codes, N, value.count);
  }
  static bool WriteChoices(JSONOutputStream& out) { return json::Write(out, json::kNull); }
};

template <class T, unsigned N>
struct ValueIO<Array<T, N>> {
  static constexpr bool kInPlace = true;
  static bool Write(JSONOutputStream& out, Array<T, N> const& value) {
    json::Write(out, json::kBeginArray);
    unsigned count = value.count <= N ? value.count : N;
    for (unsigned i = 0; i < count; ++i) {
      if (i != 0) json::Write(out, json::kValueSeparator);
      // An element without a name (no reader stores one) keeps the array well formed.
      if (!ValueIO<T>::Write(out, value.elements[i])) json::Write(out, json::kNull);
    }
    return json::Write(out, json::kEndArray);
  }
  static bool ReadInto(PeekTakeInputStream& in, Array<T, N>& value);
  static bool WriteChoices(JSONOutputStream& out) { return ValueIO<T>::WriteChoices(out); }
};

namespace json {

// Reads a JSON array of at most capacity elements; count follows the elements stored.
template <class T>
bool ReadArray(PeekTakeInputStream& in, T* elements, unsigned capacity, unsigned& count) {
  count = 0;
  if (!Read(in, kBeginArray)) return false;
  if (ReadTokenType(in) == kEndArray) return Read(in, kEndArray);
  for (;;) {
    if (count >= capacity) return false;
    if constexpr (ValueIO<T>::kInPlace) {
      if (!ValueIO<T>::ReadInto(in, elements[count])) return false;
    } else {
      T element;
      if (!ValueIO<T>::ReadInto(in, element)) return false;
      elements[count] = element;
    }
    ++count;
    if (ReadTokenType(in) != kValueSeparator) return Read(in, kEndArray);
    Read(in, kValueSeparator);
  }
}

}  // namespace json

template <class T, unsigned N>
bool ValueIO<Array<T, N>>::ReadInto(PeekTakeInputStream& in, Array<T, N>& value) {
  return json::ReadArray(in, value.elements, N, value.count);
}

// The leaf operations shared by the five handle templates; Base is the untyped kind.
template <class T, class Base>
class TypedPropertyHandle : public Base {
 public:
  using Value = T;
  TypedPropertyHandle(ConfigurationManager& manager, char const* key, CommonPropertyHandle const* parent,
                      T const* field)
      : Base(manager, key, parent, static_cast<void const*>(field), sizeof(T)) {}
  // Transient element handles: address inside the record, width of the element.
  TypedPropertyHandle(ConfigurationManager& manager, char const* key, CommonPropertyHandle const* parent,
                      int address, unsigned length = sizeof(T))
      : Base(manager, key, parent, address, length) {}

  // The value in the current image.
  T const& Get() const { return *reinterpret_cast<T const*>(this->CalcAddress(this->Address())); }

  bool WritePart(JSONOutputStream& out, WriteFlag flags) const override {
    if (flags & kWriteChoices) return ValueIO<T>::WriteChoices(out), true;
    unsigned char const* bytes = (flags & kWriteFactoryDefault)   ? this->CalcTempDefaultAddress(this->Address())
                                 : (flags & kWriteCustomDefault) ? this->CalcCustomDefaultAddress(this->Address())
                                                                  : this->CalcAddress(this->Address());
    return ValueIO<T>::Write(out, *reinterpret_cast<T const*>(bytes));
  }

  bool ReadPart(PeekTakeInputStream& in, ReadFlag) override {
    T* current = reinterpret_cast<T*>(this->CalcAddress(this->Address()));
    if constexpr (ValueIO<T>::kInPlace) {
      // Parsed straight into the image, so the old value is recorded first.
      if (!this->Backup(Base::kNoBank)) return false;
      if (!ValueIO<T>::ReadInto(in, *current)) return false;
    } else {
      T value;
      if (!ValueIO<T>::ReadInto(in, value)) return false;
      if (!this->Backup(Base::kNoBank)) return false;
      std::memcpy(static_cast<void*>(current), &value, sizeof(T));
    }
    if (Base::kNoBank && static_cast<unsigned>(this->GetBank()) < ConfigurationManager::kBanks) {
      for (unsigned b = 0; b < ConfigurationManager::kBanks; ++b) {
        unsigned char* bank = this->CalcBankAddress(this->Address(), b);
        if (bank != reinterpret_cast<unsigned char*>(current)) std::memcpy(bank, current, sizeof(T));
      }
    }
    this->UpdateAll();
    return true;
  }
};

template <class T>
class PropertyHandle : public TypedPropertyHandle<T, CommonPropertyHandle> {
 public:
  using TypedPropertyHandle<T, CommonPropertyHandle>::TypedPropertyHandle;
};

template <class T>
class HiddenPropertyHandle : public TypedPropertyHandle<T, HiddenCommonPropertyHandle> {
 public:
  using TypedPropertyHandle<T, HiddenCommonPropertyHandle>::TypedPropertyHandle;
};

template <class T>
class NoBankPropertyHandle : public TypedPropertyHandle<T, NoBankCommonPropertyHandle> {
 public:
  using TypedPropertyHandle<T, NoBankCommonPropertyHandle>::TypedPropertyHandle;
};

template <class T>
class NoBankHiddenPropertyHandle : public TypedPropertyHandle<T, NoBankHiddenCommonPropertyHandle> {
 public:
  using TypedPropertyHandle<T, NoBankHiddenCommonPropertyHandle>::TypedPropertyHandle;
};

template <class T>
class VolatilityPropertyHandle : public TypedPropertyHandle<T, VolatilityCommonPropertyHandle> {
 public:
  using TypedPropertyHandle<T, VolatilityCommonPropertyHandle>::TypedPropertyHandle;
};

// Whether an action's command fails when one of its observers refuses: only for the actions whose
// refusal means the work could not be done (the settings file was not written or read).
enum class ActionRefusal { kIgnored, kFails };

// An action: no value; a read in action mode runs its observers at once and succeeds whatever
// they answer, unless the action was built with ActionRefusal::kFails.
template <>
class VolatilityPropertyHandle<void> : public VolatilityCommonPropertyHandle {
 public:
  VolatilityPropertyHandle(ConfigurationManager& manager, char const* key, CommonPropertyHandle const* parent,
                           ActionRefusal refusal = ActionRefusal::kIgnored)
      : VolatilityCommonPropertyHandle(manager, key, parent, 0, 0u), refusal_(refusal) {}
  // Runs the observers; false only when one refused and the refusal fails this action.
  bool Fire() { return Update() || refusal_ == ActionRefusal::kIgnored; }
  bool ReadPart(PeekTakeInputStream&, ReadFlag) override { return Fire(); }

 private:
  ActionRefusal refusal_;
};

}  // namespace zarn_configuration
