// GS1 DataBar of every kind and the GS1 composites, each sample a random symbol drawn from its index:
// element strings built to change the encodation often (digits, letters, GS1's punctuation and
// lower case in runs; every compressed method of Expanded), so that a wrong read of the data layer
// shows as a wrong label.
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "rates.h"

namespace rates {
namespace {

constexpr int kSamples = 5000;
const char kGs = '\x1D';

struct Element {
  std::string ai;
  std::string data;
};

// Identifiers whose data has a predefined length end without FNC1.
bool Predefined(const std::string& ai) {
  const int two = std::stoi(ai.substr(0, 2));
  return two <= 4 || (two >= 11 && two <= 20) || (two >= 31 && two <= 36) || two == 41;
}

// zint's input ("[ai]data...") and the label the reader sends (AIs as digits, GS after a field of
// variable length that is not the last).
void Write(const std::vector<Element>& elements, std::string& input, std::string& label) {
  input.clear();
  label.clear();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    input += "[" + elements[i].ai + "]" + elements[i].data;
    label += elements[i].ai + elements[i].data;
    if (i + 1 < elements.size() && !Predefined(elements[i].ai)) label += kGs;
  }
}

struct Random {
  std::mt19937 rng;
  explicit Random(std::uint32_t seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Int(0, 9));
    return s;
  }
  // Thirteen digits (the first one given, or random when negative) and their check digit.
  std::string Gtin(int first = -1) {
    return Gtin((first < 0 ? Digits(1) : std::string(1, static_cast<char>('0' + first))));
  }
  // The same, starting with the given digits.
  std::string Gtin(const std::string& start) {
    const std::string d = start + Digits(13 - static_cast<int>(start.size()));
    int sum = 0;
    for (int i = 0; i < 13; ++i) sum += (d[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 3 : 1);
    return d + static_cast<char>('0' + (10 - sum % 10) % 10);
  }
  std::string Date() {
    char s[8];
    std::snprintf(s, sizeof s, "%02d%02d%02d", Int(0, 99), Int(1, 12), Int(0, 28));
    return s;
  }
  // Text of GS1's 82 characters in runs of one kind: digits, capitals, the punctuation alphanumeric
  // data holds, lower case and the punctuation only ISO/IEC 646 data holds.
  std::string Text(int length) {
    static const char* kKinds[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "*,-./", "abcdefghijklmnopqrstuvwxyz",
                                   "!\"%&'()+:;<=>?_"};
    std::string s;
    while (static_cast<int>(s.size()) < length) {
      const char* kind = kKinds[Int(0, 4)];
      const int n = std::min(length - static_cast<int>(s.size()), Int(1, 6));
      const int size = static_cast<int>(std::char_traits<char>::length(kind));
      for (int i = 0; i < n; ++i) s += kind[Int(0, size - 1)];
    }
    return s;
  }
  // One element of the tail after the item.
  Element Any(int longest) {
    static const char* kCountries[] = {"250", "276", "380", "826", "840", "756"};
    switch (Int(0, 11)) {
      case 0:
        return {"10", Text(Int(1, std::min(20, longest)))};
      case 1:
        return {"21", Text(Int(1, std::min(20, longest)))};
      case 2:
        return {std::string("1") + "1357"[Int(0, 3)], Date()};
      case 3:
        return {"422", kCountries[Int(0, 5)]};
      case 4:
        return {"30", Digits(Int(1, 8))};
      case 5:
        return {"8004", Text(Int(1, std::min(30, longest)))};
      case 6:
        return {"90", Text(Int(1, std::min(30, longest)))};
      case 7:
        return {std::string("9") + static_cast<char>('1' + Int(0, 8)), Text(Int(1, std::min(30, longest)))};
      case 8:
        return {"240", Text(Int(1, std::min(30, longest)))};
      case 9:
        return {"20", Digits(2)};
      case 10:
        return {std::string("310") + static_cast<char>('0' + Int(0, 5)), Digits(6)};
      default:
        return {"400", Text(Int(1, std::min(30, longest)))};
    }
  }
};

// Element strings for an Expanded symbol: each of its encodation methods, with `room` the rough
// count of data characters a tail may take.
std::vector<Element> ExpandedData(Random& r, int room) {
  std::vector<Element> e;
  // The compressed methods take items starting 9.
  auto gtin = [&](bool nine) { return r.Gtin(nine ? 9 : -1); };
  switch (r.Int(0, 7)) {
    case 0:  // no item: the general-purpose field alone
      break;
    case 1:  // 01 and a tail
      e.push_back({"01", gtin(false)});
      break;
    case 2: {  // 01 and a weight in kilograms of three decimals, nothing else
      char w[8];
      std::snprintf(w, sizeof w, "%06d", r.Int(0, 32767));
      return {{"01", gtin(true)}, {"3103", w}};
    }
    case 3: {  // 01 and a weight in pounds
      const bool heavy = r.Int(0, 1) == 1;
      char w[8];
      std::snprintf(w, sizeof w, "%06d", r.Int(0, heavy ? 22767 : 9999));
      return {{"01", gtin(true)}, {heavy ? "3203" : "3202", w}};
    }
    case 4: {  // 01, a weight below 100000 and a date
      char w[8];
      std::snprintf(w, sizeof w, "%06d", r.Int(0, 99999));
      const std::string weight = std::string(r.Int(0, 1) ? "310" : "320") + static_cast<char>('0' + r.Int(0, 5));
      return {{"01", gtin(true)}, {weight, w}, {std::string("1") + "1357"[r.Int(0, 3)], r.Date()}};
    }
    case 5:  // 01 and a price
      e.push_back({"01", gtin(true)});
      e.push_back({std::string("392") + static_cast<char>('0' + r.Int(0, 3)), r.Digits(r.Int(1, 12))});
      break;
    case 6:  // 01 and a price with its currency
      e.push_back({"01", gtin(true)});
      e.push_back({std::string("393") + static_cast<char>('0' + r.Int(0, 3)), "978" + r.Digits(r.Int(1, 9))});
      break;
    default:  // 01 with tails of many kinds
      e.push_back({"01", gtin(r.Int(0, 1) == 1)});
      break;
  }
  int left = room;
  while (left > 0 && e.size() < 6) {
    const Element next = r.Any(left * 2);
    left -= static_cast<int>(next.ai.size() + next.data.size()) / 2 + 1;
    e.push_back(next);
  }
  if (e.empty()) e.push_back({"10", r.Text(r.Int(1, 8))});
  return e;
}

// Sizes in pixels per module: DataBar symbols are wide, Expanded in one row the widest.
const std::vector<double> kSizes = {1.5, 2, 2.5};
const char kDataBarOn[] = R"("read":{"gs1_databar":true,"gs1_databar_limited":true,"gs1_databar_expanded":true})";
const char kCompositeOn[] =
    "\"read\":{\"gs1_databar\":true,\"gs1_databar_limited\":true,\"gs1_databar_expanded\":true,"
    "\"gs1_composite\":true,\"composite_ean\":true,\"code128\":true}";

// Omnidirectional, truncated, stacked and Limited: thirteen digits (Limited's first 0 or 1).
Family Digits13(const char* name, int symbology, float height, std::uint32_t salt) {
  Family f;
  f.name = name;
  f.settings = kDataBarOn;
  f.sizes = kSizes;
  f.samples = kSamples;
  f.make = [symbology, height, salt](int index, double size) {
    Random r(static_cast<std::uint32_t>(index) * 2654435761u ^ salt);
    const std::string g = r.Gtin(symbology == BARCODE_DBAR_LTD ? r.Int(0, 1) : -1);
    Sample s;
    s.options.symbology = symbology;
    s.options.data = g.substr(0, 13);
    s.options.bar_height = height;
    s.options.module = size;
    s.expected = "01" + g;
    return s;
  };
  return f;
}

const Register omni{Digits13("rt_databar_omni", BARCODE_DBAR_OMN, 0, 11)};
const Register truncated{Digits13("rt_databar_truncated", BARCODE_DBAR_OMN, 13, 12)};
const Register stacked{Digits13("rt_databar_stacked", BARCODE_DBAR_STK, 0, 13)};
const Register stackedOmni{Digits13("rt_databar_stacked_omni", BARCODE_DBAR_OMNSTK, 0, 14)};
const Register limited{Digits13("rt_databar_limited", BARCODE_DBAR_LTD, 0, 15)};

// Expanded in one row (short enough for the frame) and stacked in 1-3 pairs a row, 2-11 rows.
Family Expanded(const char* name, bool stackedRows, std::uint32_t salt) {
  Family f;
  f.name = name;
  f.settings = kDataBarOn;
  f.sizes = kSizes;
  f.samples = kSamples;
  f.make = [stackedRows, salt](int index, double size) {
    Random r(static_cast<std::uint32_t>(index) * 2654435761u ^ salt);
    const int columns = stackedRows ? r.Int(1, 3) : 0;
    const std::vector<Element> e = ExpandedData(r, stackedRows ? r.Int(2, 10) : r.Int(0, 6));
    Sample s;
    s.options.symbology = stackedRows ? BARCODE_DBAR_EXPSTK : BARCODE_DBAR_EXP;
    s.options.input_mode = GS1_MODE;
    s.options.option_2 = columns;
    Write(e, s.options.data, s.expected);
    s.options.module = size;
    return s;
  };
  return f;
}

const Register expanded{Expanded("rt_databar_expanded", false, 21)};
const Register expandedStacked{Expanded("rt_databar_expanded_stacked", true, 22)};

// Composites: the linear component (its primary data as zint takes it, and as the reader sends it)
// with a CC-A, CC-B or (GS1-128 only) CC-C component of random element strings; the label is the
// linear data, FS and the component's data.
struct Linear {
  int symbology;
  int components;  // the component kinds zint may be asked for: 1 CC-A, 2 CC-B, 3 CC-C
};

Family Composite(const char* name, std::vector<Linear> linears, std::uint32_t salt) {
  Family f;
  f.name = name;
  f.settings = kCompositeOn;
  f.sizes = kSizes;
  f.samples = kSamples;
  f.make = [linears, salt](int index, double size) {
    Random r(static_cast<std::uint32_t>(index) * 2654435761u ^ salt);
    const Linear& l = linears[static_cast<std::size_t>(r.Int(0, static_cast<int>(linears.size()) - 1))];
    Sample s;
    s.options.symbology = l.symbology;
    s.options.input_mode = GS1_MODE;
    s.options.option_1 = r.Int(1, l.components);
    s.options.module = size;
    s.options.quiet_zone = 12;
    std::string linear;
    switch (l.symbology) {
      case BARCODE_EANX_CC: {
        const std::string g = r.Gtin("0" + std::to_string(r.Int(1, 9)));
        s.options.primary = g.substr(1, 12);
        linear = g.substr(1);
        break;
      }
      case BARCODE_UPCA_CC: {
        const std::string g = r.Gtin("00");
        s.options.primary = g.substr(2, 11);
        linear = g.substr(2);
        break;
      }
      case BARCODE_GS1_128_CC: {
        std::vector<Element> e = {{"01", r.Gtin()}};
        if (r.Int(0, 1) == 1) e.push_back(r.Any(10));
        std::string label;
        Write(e, s.options.primary, label);
        linear = label;
        break;
      }
      case BARCODE_DBAR_EXP_CC:
      case BARCODE_DBAR_EXPSTK_CC: {
        std::vector<Element> e = ExpandedData(r, r.Int(0, 4));
        Write(e, s.options.primary, linear);
        break;
      }
      default: {  // omnidirectional, stacked, Limited: thirteen digits
        const std::string g = r.Gtin(l.symbology == BARCODE_DBAR_LTD_CC ? r.Int(0, 1) : -1);
        s.options.primary = g.substr(0, 13);
        linear = "01" + g;
        break;
      }
    }
    std::vector<Element> component;
    const int count = r.Int(1, 3);
    for (int i = 0; i < count; ++i) component.push_back(r.Any(s.options.option_1 == 1 ? 8 : 20));
    std::string label;
    Write(component, s.options.data, label);
    s.expected = linear + '\x1C' + label;
    return s;
  };
  return f;
}

const Register compositeDataBar{Composite(
    "rt_composite_databar",
    {{BARCODE_DBAR_OMN_CC, 2}, {BARCODE_DBAR_STK_CC, 2}, {BARCODE_DBAR_OMNSTK_CC, 2}, {BARCODE_DBAR_LTD_CC, 2}}, 31)};
const Register compositeExpanded{
    Composite("rt_composite_databar_expanded", {{BARCODE_DBAR_EXP_CC, 2}, {BARCODE_DBAR_EXPSTK_CC, 2}}, 32)};
const Register compositeGs1128{Composite("rt_composite_gs1_128", {{BARCODE_GS1_128_CC, 3}}, 33)};
const Register compositeEan{Composite("rt_composite_ean", {{BARCODE_EANX_CC, 2}, {BARCODE_UPCA_CC, 2}}, 34)};

}  // namespace
}  // namespace rates
