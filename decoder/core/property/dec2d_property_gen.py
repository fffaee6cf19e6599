#!/usr/bin/env python3
# Writes the decoder property record from the record section of decoder_settings.def (the one
# description of the decoder settings): its header (the group types), the fill from the settings tree,
# and the member listing that the record's test walks. Run it after changing the section and commit
# the three files it writes; with --check it only compares them.
import os, re, sys
CHECK = '--check' in sys.argv[1:]
stale = []
def emit(rel, text):
    path = os.path.join(ROOT, rel)
    if CHECK:
        with open(path) as f:
            if f.read() != text: stale.append(rel)
    else:
        open(path, 'w').write(text)
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))
DESCRIPTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'decoder_settings.def')


def read_groups():
    """The record's groups from the description's record section: [(name, items)], items as
    ('h', path), ('c0', name), ('cb', name, value), ('c16', name), ('a', n), ('f', type, member, path)
    and ('slot', name, items)."""
    found = []
    stack = None  # the open item lists, innermost last
    with open(DESCRIPTION) as f:
        for n, raw in enumerate(f, 1):
            fields = raw.split('#')[0].split()
            if not fields:
                continue
            if fields[0] in ('family', 'reads'):
                stack = None
                continue
            if fields[0] == 'record':
                found.append((fields[1], []))
                stack = [found[-1][1]]
                continue
            if stack is None:
                continue
            items = stack[-1]
            if fields[0].startswith('/') and len(fields) == 1:
                items.append(('h', fields[0]))
            elif fields[0] == '=0' and len(fields) == 2:
                items.append(('c0', fields[1]))
            elif fields[0] in ('=true', '=false') and len(fields) == 2:
                items.append(('cb', fields[1], 1 if fields[0] == '=true' else 0))
            elif fields[0] == '=halves' and len(fields) == 2:
                items.append(('c16', fields[1]))
            elif fields[0] == 'array' and len(fields) == 2:
                items.append(('a', int(fields[1])))
            elif fields[0] == 'filter' and len(fields) == 4:
                items.append(('f', fields[1], fields[2], fields[3]))
            elif fields[0] == 'slot' and len(fields) == 2 and len(stack) == 1:
                items.append(('slot', fields[1], []))
                stack.append(items[-1][2])
            elif fields[0] == 'end' and len(stack) == 2:
                stack.pop()
            else:
                sys.exit(f'decoder_settings.def line {n}: not a record item: {raw.strip()}')
    if not found:
        sys.exit('decoder_settings.def: no record groups')
    return found


groups = read_groups()

def camel(s):
    parts=re.split(r'[_\-]', s)
    return parts[0] + ''.join(p[:1].upper()+p[1:] for p in parts[1:])
def pascal(s): c=camel(s); return c[:1].upper()+c[1:]

def name_items(items):
    # leaf name; duplicates take their parent as prefix
    leaves=[]
    for it in items:
        if it[0]=='h':
            comps=[c for c in it[1].split('/') if c]
            nm = camel(comps[-1])
            reads=sum(1 for x in items if x[0]=='h' and x[1].startswith('/read/'))
            kinds=sum(1 for x in items if x[0]=='h' and x[1].startswith('/code/ocr/character_kind/'))
            fixed=sum(1 for x in items if x[0]=='h' and x[1].startswith('/fixed_length/'))
            if comps[0]=='read' and reads==1: nm='read'
            elif comps[:3]==['code','ocr','character_kind']: nm = 'characterKind' if kinds==1 else camel('character_kind_'+comps[-1])
            elif comps[0]=='fixed_length': nm = 'fixedLength' if fixed==1 else camel('fixed_length_'+comps[-1])
            elif comps[0]=='detail_of_decoder' and comps[1]=='smart_quiet_zone_check': nm='smartQuietZoneCheck'
            elif comps[0]=='readable_medium' and comps[1]=='positive_and_negative_codes': nm='positiveAndNegative' if comps[-1]!='all_1d_and_composite_codes' else 'positiveAndNegativeAll1d'
            leaves.append([nm, comps])
        else: leaves.append(None)
    names=[l[0] if l else None for l in leaves]
    for i,l in enumerate(leaves):
        if l and names.count(l[0])>1:
            names[i]=camel(l[1][-2]+'_'+l[1][-1])
    # array adaptor name from its handle
    for i,it in enumerate(items):
        if it[0]=='a': names[i]=names[i+1]+'Adaptor'
    return names

out_types=[]; fill=[]; layout=[]
word=[0]
def emit_items(items, indent, prefix, typename_hint):
    names=name_items(items)
    if typename_hint.startswith('OcrG2'):
        names[0]='read'  # one slot type for all slots
    lines=[]
    for it,nm in zip(items,names):
        k=it[0]
        if k=='h':
            lines.append(f'{indent}const Handle* {nm};')
            member = 'r.' + '.'.join(c.replace('-','_') for c in it[1].split('/') if c)
            fill.append(f'  {prefix}{nm} = &{member};')
            layout.append(f'      {{Addr(p.{prefix}{nm}), Kind::kHandle, "{it[1]}", {word[0]}}},'); word[0]+=1
        elif k=='c0':
            lines.append(f'{indent}std::int32_t {it[1]};  // constant 0'); fill.append(f'  {prefix}{it[1]} = 0;')
            layout.append(f'      {{Addr(p.{prefix}{it[1]}), Kind::kConstant, nullptr, {word[0]}}},'); word[0]+=1
        elif k=='cb':
            lines.append(f'{indent}BoolWord {it[1]};  // constant {"true" if it[2] else "false"}'); fill.append(f'  {prefix}{it[1]}.value = {"true" if it[2] else "false"};')
            layout.append(f'      {{Addr(p.{prefix}{it[1]}), Kind::kConstant, nullptr, {word[0]}}},'); word[0]+=1
        elif k=='c16':
            lines.append(f'{indent}HalfWords {it[1]};  // constant zeros'); fill.append(f'  {prefix}{it[1]} = HalfWords{{0, 0}};')
            layout.append(f'      {{Addr(p.{prefix}{it[1]}), Kind::kConstant, nullptr, {word[0]}}},'); word[0]+=1
        elif k=='a':
            lines.append(f'{indent}ArrayProperty<std::int32_t, {it[1]}> {nm};'); fill.append(f'  {prefix}{nm}.Attach();')
            layout.append(f'      {{Addr(p.{prefix}{nm}), Kind::kArrayAdaptor, nullptr, {word[0]}}},'); word[0]+=2
        elif k=='f':
            lines.append(f'{indent}FiltersProperty::{it[1]} {it[2]};')
            layout.append(f'      {{Addr(p.{prefix}{it[2]}), Kind::kFilterAdaptor, nullptr, {word[0]}}},'); word[0]+=1
            for leaf in ['enable','priority','diameter_x','diameter_y']:
                member='r.'+'.'.join(c for c in (it[3]+leaf).split('/') if c)
                fill.append(f'  {prefix}{it[2]}.{camel(leaf)} = &{member};')
                layout.append(f'      {{Addr(p.{prefix}{it[2]}.{camel(leaf)}), Kind::kHandle, "{it[3]+leaf}", {word[0]}}},'); word[0]+=1
        elif k=='slot':
            tn = 'OcrG2DeliverySlipsSlot' if it[1]=='ocrg2_delivery_slips' else 'OcrG2Slot'
            lines.append(f'{indent}{tn} {camel(it[1])};')
            sub = emit_items(it[2], '  ', prefix+camel(it[1])+'.', tn)
            slot_types[tn]=sub
    return lines
slot_types={}
group_types=[]
for gname, items in groups:
    tn = pascal(gname)+'Group'
    layout.append(f'      {{Addr(p.{gname}.group), Kind::kGroup, nullptr, {word[0]}}},'); word[0]+=1
    fill.append(f'  Begin(last, {gname}.group);')
    lines = emit_items(items, '  ', gname+'.', tn)
    group_types.append((tn, gname, lines))
print('words', word[0], file=sys.stderr)

H_=[]
H_.append('''// Written by decoder/core/property/dec2d_property_gen.py from decoder/core/property/decoder_settings.def: edit that and run the script.
// The record through which the decoder library sees the settings: pointers to settings handles
// grouped by symbology or subject, a few adaptor objects and constant words. The library never
// copies a setting; a reader takes a handle and reads the current bank at the moment of use.
// 582 words on the device.
#pragma once

#include <cstdint>
#include <cstring>

namespace zarn_configuration {
class CommonPropertyHandle;
}  // namespace zarn_configuration

namespace DEC2DZarn {

using Handle = zarn_configuration::CommonPropertyHandle;

// The address of a setting's value in the currently selected settings image.
const unsigned char* CurrentValue(const Handle* handle);

// A setting's value now: bool and 8-bit settings are one byte, 16-bit ones two, int and
// enumerations four; a length node reads as a FixedLengthValue.
template <typename T>
T ReadSetting(const Handle* handle) {
  T value;
  std::memcpy(&value, CurrentValue(handle), sizeof value);
  return value;
}

// The value of a /fixed_length node: up to 16 allowed lengths (0xFFFF marks an unused entry)
// and a range.
struct FixedLengthValue {
  std::uint32_t count;
  std::uint16_t fix[16];
  std::uint16_t min;
  std::uint16_t max;
};

// A constant bool word: only its first byte is written.
struct BoolWord {
  bool value;
  char reserved[3];
};

// A constant word of two 16-bit halves.
struct HalfWords {
  std::uint16_t first;
  std::uint16_t second;
};

// Reads an array setting (a 32-bit count, then the elements) through the handle word that
// directly follows the adaptor in the record.
class CommonArrayProperty {
 public:
  virtual const unsigned char* GetArray() const;  // the first element in the current bank
  virtual unsigned GetCount() const;

 protected:
  CommonArrayProperty() : handle(nullptr) {}
  ~CommonArrayProperty() = default;
  const Handle* const* handle;
};

template <typename Element, unsigned N>
class ArrayProperty : public CommonArrayProperty {
 public:
  static constexpr unsigned kCapacity = N;
  // Points the adaptor at the handle word after it; the record calls this while it is built.
  void Attach() { handle = reinterpret_cast<const Handle* const*>(this + 1); }
  const Element* Elements() const { return reinterpret_cast<const Element*>(GetArray()); }
};

// Filter settings read as unsigned bytes through four handles.
class FiltersProperty {
 public:
  class Filter {
   public:
    virtual unsigned GetEnable() const;
    virtual unsigned GetPriority() const;
    virtual unsigned GetDiameterX() const;
    virtual unsigned GetDiameterY() const;
    const Handle* enable = nullptr;
    const Handle* priority = nullptr;
    const Handle* diameterX = nullptr;
    const Handle* diameterY = nullptr;

   protected:
    ~Filter() = default;
  };
  class BlackBold : public Filter {};
  class WhiteBold : public Filter {};
  class MovingAverage : public Filter {};

  // The same four slots over the four bytes of one word of the decode option.
  class DynamicFilters {
   public:
    explicit DynamicFilters(std::uint32_t word) : word_(word) {}
    virtual ~DynamicFilters() = default;
    virtual unsigned GetEnable() const { return word_ & 0xFFu; }
    virtual unsigned GetPriority() const { return (word_ >> 8) & 0xFFu; }
    virtual unsigned GetDiameterX() const { return (word_ >> 16) & 0xFFu; }
    virtual unsigned GetDiameterY() const { return (word_ >> 24) & 0xFFu; }

   private:
    std::uint32_t word_;
  };
};
''')
for tn, lines in slot_types.items():
    H_.append(f'struct {tn} {{')
    H_ += lines
    H_.append('};\n')
for tn, gname, lines in group_types:
    H_.append(f'struct {tn} {{')
    H_.append('  std::int32_t group;')
    H_ += lines
    H_.append('};\n')
H_.append('class DEC2DProperty {\n public:')
H_.append('  // An empty record: every word zero, adaptors unattached.')
H_.append('  DEC2DProperty();')
H_.append('  // Fills every word from the settings tree under root, in word order.')
H_.append('  explicit DEC2DProperty(Handle& root);')
H_.append('  DEC2DProperty(const DEC2DProperty&) = delete;')
H_.append('  DEC2DProperty& operator=(const DEC2DProperty&) = delete;\n')
for tn, gname, lines in group_types:
    H_.append(f'  {tn} {gname}{{}};')
H_.append('''
 private:
  // A group word is -1 while its group is filled and 0 once the next one begins.
  static void Begin(std::int32_t*& last, std::int32_t& group);
};

}  // namespace DEC2DZarn
''')
emit('decoder/core/property/include/core/dec2d_property.h', '\n'.join(H_))

F=['''// Written by decoder/core/property/dec2d_property_gen.py from decoder/core/property/decoder_settings.def: edit that and run the script.
// Fills the decoder property record from the settings tree, group by group in word order.
#include "core/dec2d_property.h"

#include "settings/tree/handles.h"

namespace DEC2DZarn {

DEC2DProperty::DEC2DProperty(Handle& root) : DEC2DProperty() {
  auto& r = static_cast<zarn_configuration::configuration::Handle&>(root);
  std::int32_t* last = nullptr;''']
F += fill
F.append('  ++*last;\n}\n\n}  // namespace DEC2DZarn\n')
emit('decoder/core/property/dec2d_property_fill.cpp', '\n'.join(F))

L=['''// Written by decoder/core/property/dec2d_property_gen.py from decoder/core/property/decoder_settings.def: edit that and run the script.
// The record member by member in word order: its kind, its settings path and its
// word index on the device.
#pragma once

#include <vector>

#include "core/dec2d_property.h"

namespace DEC2DZarn {

enum class Kind { kGroup, kHandle, kConstant, kArrayAdaptor, kFilterAdaptor };

struct LayoutEntry {
  const void* address;
  Kind kind;
  const char* path;
  int word;
};

template <typename T>
const void* Addr(const T& member) {
  return &member;
}

inline std::vector<LayoutEntry> Layout(const DEC2DProperty& p) {
  return {''']
L += layout
L.append('  };\n}\n\n}  // namespace DEC2DZarn\n')
emit('tests/decoder/core/dec2d_property_layout.h', '\n'.join(L))
if stale:
    sys.exit('out of date, run this script: ' + ', '.join(stale))
