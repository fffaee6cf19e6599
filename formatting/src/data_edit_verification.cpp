// The verification register: reference texts with serial numbers in the banked settings, checked
// against scanned data. Every change is one settings transaction that an observer may refuse.
#include <cstring>
#include <string_view>

#include "formatting/data_edit_functions.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace zarn_string_library {

namespace {

using Sub = SubString<Character>;
using zarn_configuration::Array;
using zarn_configuration::string_t;

constexpr unsigned kEntries = 256;
// All texts share this room. They lie back to back in entry order, with no separators.
constexpr unsigned kTextCapacity = 8192;

bool Is(Character c, char ch) { return c.value == static_cast<unsigned char>(ch); }
bool IsDigit(Character c) { return c.value >= '0' && c.value <= '9'; }

// The six parallel lists of the current bank, written in place.
struct Register {
  using Node = zarn_configuration::configuration::data_edit_programming::verification::AbstractHandle;
  Register() : node(zarn_configuration::RootAs<zarn_configuration::configuration::Handle>().data_edit_programming.verification) {}

  // Casts away the const of the handle's Get, so that edits land in the settings themselves.
  // Backup therefore has to come before the first change.
  template <class H>
  static typename H::Value& Write(H const& h) {
    return const_cast<typename H::Value&>(h.Get());
  }
  string_t<kTextCapacity>& Data() { return Write(node.data); }
  Array<unsigned char, kEntries>& Index() { return Write(node.index); }
  Array<unsigned short, kEntries>& Length() { return Write(node.length); }
  Array<unsigned long long, kEntries>& Number() { return Write(node.number); }
  Array<unsigned long long, kEntries>& Ok() { return Write(node.ok_count); }
  Array<unsigned long long, kEntries>& Ng() { return Write(node.ng_count); }

  int Find(std::uint32_t id) {
    auto& index = Index();
    for (unsigned k = 0; k < index.count && k < kEntries; ++k)
      if (index.elements[k] == id) return static_cast<int>(k);
    return -1;
  }
  // An entry's text starts where the earlier ones end: with lengths 5, 3 and 4, entry 2 starts at
  // 8. The lists and the text must stay in the same order.
  unsigned Start(unsigned entry) {
    unsigned start = 0;
    for (unsigned k = 0; k < entry; ++k) start += Length().elements[k];
    return start;
  }
  bool Backup() { return node.Backup(false); }
  // Queues the six lists and commits; a refusal restores the backup.
  void Commit() {
    node.data.UpdateAll();
    node.index.UpdateAll();
    node.length.UpdateAll();
    node.number.UpdateAll();
    node.ok_count.UpdateAll();
    node.ng_count.UpdateAll();
    node.Manager().Commit();
  }

  Node& node;
};

// Reads decimal digits up to ',' (or the end) from i; false on any other character.
bool ReadIdentifier(Sub const& arg, unsigned& i, std::uint32_t& id) {
  // Leaves i on the comma or at the end, so callers step over the comma themselves.
  id = 0;
  for (; i < arg.Length() && !Is(arg.At(i), ','); ++i) {
    if (!IsDigit(arg.At(i))) return false;
    // Stops growing past 0xFFFF, so long input cannot overflow: 70000123 stays at 70000, which
    // matches no byte-sized identifier.
    if (id <= 0xFFFF) id = id * 10 + (arg.At(i).value - '0');
  }
  return true;
}

// The character set from i up to a ',' (or a step sign when allowed); false past 64 characters.
bool ReadSet(Sub const& arg, unsigned& i, Character* set, unsigned& size, bool stepAllowed) {
  size = 0;
  for (; i < arg.Length(); ++i) {
    const Character c = arg.At(i);
    if (Is(c, ',') || (stepAllowed && (Is(c, '+') || Is(c, '-')))) break;
    if (size == DataWitchFunctionExecutor::kAlphabet) return false;
    set[size++] = c;
  }
  return true;
}

// The entry named by the identifier at the argument's start; -1 for a malformed or unknown one.
int FindEntry(Register& r, Sub const& arg, unsigned& i) {
  std::uint32_t id;
  if (!ReadIdentifier(arg, i, id)) return -1;
  return r.Find(id);
}

// The index found is the character's digit value, so the order of the set matters. A repeated
// character counts by its first place.
int Position(Character const* set, unsigned size, Character c) {
  if (GetCStringLength(c) != 1) return -1;
  for (unsigned j = 0; j < size; ++j)
    if (set[j] == c) return static_cast<int>(j);
  return -1;
}

}  // namespace

// Takes "id,set,text". Each run of set characters is stored as one placeholder, set[0], and its
// value goes into the number. With the digits 0 to 9 as set, "AB012C" is stored as "AB0C" with
// number 12. A false return leaves argument and register unchanged.
bool DataWitchFunctionExecutor::RegisterFunction(Sub& arg) {
  Register r;
  if (r.Index().count >= kEntries) return false;
  unsigned i = 0;
  std::uint32_t id;
  if (!ReadIdentifier(arg, i, id) || id > 255 || r.Find(id) >= 0) return false;
  if (i < arg.Length()) ++i;
  Character* set = alphabets_[0];
  unsigned size = 0;
  if (!ReadSet(arg, i, set, size, false)) return false;
  if (i < arg.Length()) ++i;
  // What the text stores: checked against the room left before anything is written.
  unsigned appended = 0;
  bool inRun = false;
  for (unsigned k = i; k < arg.Length(); ++k) {
    const bool inSet = Position(set, size, arg.At(k)) >= 0;
    // Must count exactly as the loop below writes, since this becomes the stored length that Start
    // adds up.
    if (!inSet || !inRun) ++appended;
    inRun = inSet;
  }
  auto& data = r.Data();
  // The first test keeps the subtraction from wrapping below zero.
  if (data.count > kTextCapacity || appended > kTextCapacity - data.count) return false;
  if (!r.Backup()) return false;
  std::uint64_t number = 0;
  inRun = false;
  const unsigned n = r.Index().count;
  for (unsigned k = i; k < arg.Length(); ++k) {
    const Character c = arg.At(k);
    const int j = Position(set, size, c);
    if (j >= 0) {
      if (!inRun) data.codes[data.count++] = set[0].value;
      // Reads the run as a number in base size, wrapping at 64 bits. Compare computes the same
      // way, so both agree.
      number = number * size + static_cast<unsigned>(j);
      inRun = true;
    } else {
      data.codes[data.count++] = c.value;
      inRun = false;
    }
  }
  r.Index().elements[n] = static_cast<unsigned char>(id);
  r.Length().elements[n] = static_cast<unsigned short>(appended);
  r.Number().elements[n] = number;
  r.Ok().elements[n] = 0;
  r.Ng().elements[n] = 0;
  // The lists keep the same count, because one index addresses an entry in each of them.
  r.Index().count = r.Length().count = r.Number().count = r.Ok().count = r.Ng().count = n + 1;
  r.Commit();
  arg.Delete(0, arg.Length());
  return true;
}

// Takes "id,set+step,text", the step being optional. After "AB012C" was registered as 5,
// "5,0123456789+2,AB012C" matches and moves the number to 14, so the next text has to carry 14.
bool DataWitchFunctionExecutor::Compare(Sub& arg) {
  Register r;
  unsigned i = 0;
  const int m = FindEntry(r, arg, i);
  if (m < 0) return false;
  if (i < arg.Length()) ++i;
  Character* set = alphabets_[0];
  unsigned size = 0;
  if (!ReadSet(arg, i, set, size, true)) return false;
  // Without a sign the number moves up by one.
  std::int64_t step = 1;
  if (i < arg.Length() && (Is(arg.At(i), '+') || Is(arg.At(i), '-'))) {
    const bool negative = Is(arg.At(i), '-');
    std::uint64_t v = 0;
    for (++i; i < arg.Length() && !Is(arg.At(i), ','); ++i) {
      if (!IsDigit(arg.At(i))) return false;
      v = v * 10 + (arg.At(i).value - '0');
    }
    step = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  }
  if (i < arg.Length()) ++i;
  // Needed for a mismatch too, as that raises the NG counter.
  if (!r.Backup()) return false;
  const unsigned start = r.Start(static_cast<unsigned>(m)), length = r.Length().elements[m];
  auto& data = r.Data();
  unsigned s = 0;
  bool ok = true, inRun = false, hadSet = false;
  std::uint64_t seen = 0;
  for (unsigned k = i; k < arg.Length() && ok; ++k) {
    const Character c = arg.At(k);
    const int j = Position(set, size, c);
    if (j >= 0) {
      if (!inRun) {
        // The test against length keeps the read inside this entry's text, the capacity test
        // inside the array.
        ok = s < length && start + s < kTextCapacity && data.codes[start + s] == set[0].value;
        ++s;
      }
      seen = seen * size + static_cast<unsigned>(j);
      inRun = hadSet = true;
    } else {
      ok = s < length && start + s < kTextCapacity && data.codes[start + s] == c.value;
      ++s;
      inRun = false;
    }
  }
  // Stored text left over means that the scanned text ended too early.
  if (ok && s != length) ok = false;
  if (ok && hadSet && seen != r.Number().elements[m]) ok = false;
  if (ok) {
    // Only a match moves the number, so after a mismatch the same text is still expected. Adding a
    // negative step as unsigned wraps around to a subtraction.
    if (hadSet) r.Number().elements[m] += static_cast<std::uint64_t>(step);
    ++r.Ok().elements[m];
  } else {
    ++r.Ng().elements[m];
  }
  r.Commit();
  if (ok) arg.Delete(0, arg.Length());
  return ok;
}

bool DataWitchFunctionExecutor::UnRegister(Sub& arg) {
  Register r;
  if (r.Index().count == 0) return false;
  unsigned i = 0;
  std::uint32_t id;
  // A comma stops the reading before the end, so anything after the identifier is refused.
  if (!ReadIdentifier(arg, i, id) || i != arg.Length()) return false;
  const int m = r.Find(id);
  if (m < 0) return false;
  if (!r.Backup()) return false;
  // Read before the lists are shifted, as they no longer describe this entry afterwards.
  const unsigned k = static_cast<unsigned>(m), start = r.Start(k), length = r.Length().elements[k];
  auto& data = r.Data();
  const unsigned total = data.count < kTextCapacity ? data.count : kTextCapacity;
  if (start + length <= total) {
    // The ranges can overlap, hence memmove: with lengths 5, 3 and 4, removing entry 1 moves 4
    // characters from 8 to 5.
    std::memmove(data.codes + start, data.codes + start + length, sizeof(data.codes[0]) * (total - start - length));
    data.count = total - length;
  }
  const unsigned count = r.Index().count;
  auto remove = [k, count](auto& list) {
    for (unsigned e = k; e + 1 < count; ++e) list.elements[e] = list.elements[e + 1];
    list.count = count - 1;
  };
  remove(r.Index());
  remove(r.Length());
  remove(r.Number());
  remove(r.Ok());
  remove(r.Ng());
  r.Commit();
  arg.Delete(0, arg.Length());
  return true;
}

// Takes an identifier and a comparison, as in "5,>=3", and answers it for the chosen counter. It
// only reads the register, so it needs no transaction.
bool DataWitchFunctionExecutor::CountOKNG(Sub& arg, bool okCounter) {
  Register r;
  unsigned i = 0;
  const int m = FindEntry(r, arg, i);
  if (m < 0) return false;
  const std::uint32_t e = static_cast<std::uint32_t>((okCounter ? r.Ok() : r.Ng()).elements[m]);
  char op[3] = {};
  std::uint64_t v = 0;
  if (i < arg.Length()) {
    ++i;
    unsigned n = 0;
    for (; i < arg.Length() && (Is(arg.At(i), '!') || Is(arg.At(i), '<') || Is(arg.At(i), '=') || Is(arg.At(i), '>'));
         ++i) {
      // op has room for two signs and its terminator.
      if (n == 2) return false;
      op[n++] = static_cast<char>(arg.At(i).value);
    }
    for (; i < arg.Length(); ++i) {
      if (!IsDigit(arg.At(i))) return false;
      v = v * 10 + (arg.At(i).value - '0');
    }
  }
  // The argument is consumed whether or not the comparison holds; malformed input or an unknown
  // entry leaves it.
  arg.Delete(0, arg.Length());
  const std::string_view o(op);
  if (o == "<") return e < v;
  if (o == "<=") return e <= v;
  if (o == ">") return e > v;
  if (o == ">=") return e >= v;
  if (o == "==") return e == v;
  if (o == "!=") return e != v;
  // Reached without an operator and for pairs such as "<>".
  return false;
}

}  // namespace zarn_string_library
