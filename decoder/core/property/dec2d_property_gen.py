#!/usr/bin/env python3
# Writes the decoder property record from the one list below: its header (the group types), the
# fill from the settings tree, and the member listing that the record's test walks. Run it after
# changing the list and commit the three files it writes; with --check it only compares them.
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
R='/read/'; C='/code/'; FL='/fixed_length/'; SQ='/detail_of_decoder/smart_quiet_zone_check/'; PN='/readable_medium/positive_and_negative_codes/'
def H(*paths): return [('h',p) for p in paths]
def under(parent, leaves): return [('h', parent + l) for l in leaves]
groups = []
def G(name, items): groups.append((name, items))
G('upcA', under(R,['upc_a','upc_a_addon2','upc_a_addon5']) + under(C+'upc_a/',['transmit_leading_digit','transmit_check_digit']) + H(SQ+'wpc'))
G('upcE', under(R,['upc_e','upc_e_addon2','upc_e_addon5','upc_e1','upc_e1_addon2','upc_e1_addon5']) + under(C+'upc_e/',['transmit_leading_digit','transmit_check_digit','transmit_as_upc_a']))
G('ean13', under(R,['ean13','ean13_addon2','ean13_addon5']) + under(C+'ean13/',['transmit_check_digit','enable_isbn','enable_issn','enable_ismn']) + [('c0','reservedZero')] + under(C+'ean13/',['forced_addon2_headers','forced_addon5_headers','enable_forced_addon1','enable_forced_addon2']) + H('/readable_medium/japan_book_code/magazine_code/enable'))
G('ean8', under(R,['ean8','ean8_addon2','ean8_addon5']) + H(C+'ean8/transmit_check_digit'))
G('code39', H(R+'code39') + under(C+'code39/',['enable_full_ascii','enable_italian_pharmaceutical','check_check_digit','transmit_check_digit','transmit_start_stop','transmit_a_for_italian_pharmaceutical']) + H(R+'trioptic') + [('cb','code39Always',1)] + H(FL+'code39', SQ+'code39'))
G('codabar', H(R+'codabar') + under(C+'codabar/',['enable_abc_cx','check_check_digit','transmit_check_digit','space_insertion','transmit_start_and_stop','intercharacter_gap_check','check_digit_type','check_digit_7dr_character_table','check_digit_7dsr_character_table','check_digit_9dr_character_table','check_digit_9dsr_character_table']) + H(SQ+'codabar', FL+'codabar'))
G('industrial2of5', H(R+'industrial2of5') + under(C+'industrial2of5/',['enable_space_check','check_check_digit','transmit_check_digit']) + H(SQ+'industrial2of5', FL+'industrial2of5'))
G('interleaved2of5', H(R+'interleaved2of5') + under(C+'interleaved2of5/',['check_check_digit','transmit_check_digit']) + H(FL+'interleaved2of5', C+'interleaved2of5/check_digit_type', SQ+'interleaved2of5'))
G('scode', H(R+'scode') + under(C+'scode/',['transmit_as_interleaved2of5','check_check_digit','transmit_check_digit']) + H(SQ+'scode', FL+'scode'))
G('matrix2of5', H(R+'matrix2of5') + under(C+'matrix2of5/',['check_check_digit','transmit_check_digit']) + H(SQ+'matrix2of5', FL+'matrix2of5'))
G('chinesePostMatrix2of5', H(R+'chinese_post_matrix2of5', SQ+'chinese_post_matrix2of5'))
G('koreanPostal', H(R+'korean_postal_authority') + under(C+'korean_postal_authority/',['transmit_check_digit','transmit_dash','enable_upside_down_reading','enable_backward_scanning']) + H(SQ+'korean_postal_authority'))
def postal(name, key, extra_before=(), extra_after=()):
    G(name, H(R+key) + under(C+key+'/', list(extra_before)) + under(C+key+'/delimiter/',['character','style']) + under(C+key+'/', list(extra_after)))
postal('intelligentMail','intelligent_mail_barcode')
postal('netherlandsKix','netherlands_kix')
postal('japanesePostal','japanese_postal',['transmit_check_digit'])
postal('postnet','postnet',['transmit_check_digit'])
postal('australianPostal','australian_postal',['transmit_redundant_symbol'],['transmit_raw_data','output_format'])
postal('planet','planet',['transmit_check_digit'])
postal('ukPostalCustomerCode','uk_postal_customer_code',['transmit_check_digit'])
G('ukPostalMailMark', H(R+'uk_postal_mail_mark'))
G('iata', H(R+'iata') + under(C+'iata/',['check_check_digit','transmit_check_digit']) + H(SQ+'iata', FL+'iata'))
G('msiPlessey', H(R+'msi_plessey') + under(C+'msi_plessey/',['check_check_digit','transmit_check_digit']) + H(SQ+'msi_plessey', FL+'msi_plessey'))
G('telepen', H(R+'telepen', C+'telepen/enable_ascii_output_mode', SQ+'telepen', FL+'telepen'))
G('ukPlessey', H(R+'uk_plessey') + under(C+'uk_plessey/',['transmit_check_digit','enable_insert_space','convert_a_to_x']) + H(SQ+'uk_plessey', FL+'uk_plessey'))
G('code128', H(R+'code128') + [('cb','code128Always',1)] + H(SQ+'code128', FL+'code128'))
G('code93', H(R+'code93', C+'code93/check_check_digit', SQ+'code93', FL+'code93'))
G('code11', H(R+'code11') + under(C+'code11/',['check_check_digit','transmit_check_digit']) + H(SQ+'code11', FL+'code11'))
G('gs1DataBar', under(R,['gs1_databar','gs1_databar_limited','gs1_databar_expanded']) + under(C+'gs1_databar/',['transmit_check_digit','transmit_application_identifier','enable_protection_for_upc_a']) + H(FL+'gs1_databar_expanded'))
G('codablockF', H(R+'codablock_f', FL+'codablock_f'))
G('dataMatrix', under(R,['data_matrix','data_matrix_ecc000_140']) + H(FL+'data_matrix', PN+'data_matrix'))
G('aztecCode', under(R,['aztec_code','aztec_runes']) + H(FL+'aztec_code'))
G('chineseSensibleCode', H(R+'chinese_sensible_code', FL+'chinese_sensible_code'))
G('qrCode', under(R,['qr_code','micro_qr']) + H(FL+'qr_code', PN+'qr_code') + [('cb','qrCodeAlways',1)])
G('maxiCode', H(R+'maxi_code', FL+'maxi_code'))
G('pdf417', H(R+'pdf417', FL+'pdf417', PN+'pdf_417'))
G('microPdf417', H(R+'micro_pdf417', FL+'micro_pdf417'))
G('composite', under(R,['gs1_composite','composite_ean']) + under(C+'composite/',['ignore_link_flag','component_mode']) + H(FL+'composite'))
G('gs1_128', H(FL+'gs1_128'))
G('passport', H(R+'machine_readable_passports', C+'ocr/enable_passport_json_format'))
G('visas', under(R,['machine_readable_visas_a','machine_readable_visas_b']))
G('travelDocuments', under(R,['official_travel_documents1','official_travel_documents2']))
G('isbn', under(R,['isbn','japan_book_kind_and_price']))
G('commonLineOcr', under(R,['japan_drivers_license','japan_my_number']) + H('/data_edit_programming/free_line_ocr/enable', R+'japan_street_address_code', '/data_edit_programming/free_line_ocr/fixed_length', '/data_edit_programming/free_line_ocr/font') + [('cb','reservedFalse',0)] + H(C+'ocr/inserting_space') + [('a',16)] + under(C+'ocr/',['dynamic_font_list','enable_long_space','line_count','show_character_region','show_max_min_accuracy','show_all_accuracy','enable_accuracy_rate','middle_accuracy_threshold','high_accuracy_threshold']))
def ocrshape(name, key):
    G(name, H(R+key, FL+key) + [('a',64)] + H(C+'ocr/character_kind/'+key))
ocrshape('ocrB','ocrb'); ocrshape('ocrA','ocra'); ocrshape('msGothic','ms_gothic'); ocrshape('msMincho','ms_mincho'); ocrshape('e13b','e13b')
G('productKey', H(R+'win_product_key', C+'ocr/show_hyphen_of_product_key'))
ocrshape('dynamicFont','dynamic_font')
G('paymentHandling', H(R+'payment_handling_ocr', C+'ocr/enable_payment_handring_json_format'))
G('filters', [('f','BlackBold','blackBold','/detail_of_decoder/filters/black_bold/'),('f','WhiteBold','whiteBold','/detail_of_decoder/filters/white_bold/'),('f','MovingAverage','movingAverage','/detail_of_decoder/filters/moving_average/')])
G('dotCode', H(R+'dot_code', FL+'dot_code'))
DF=C+'ocr/date_format/'
G('dateFormat', under(DF+'readable_separator/',['space','slash','other','no']) + under(DF,['omit_date','omit_prev_date','omit_next_date','readable_month','output_month','date_order','output_order','year_digit','date_separator','prev_date_separator','next_date_separator','output_4digit_year','output_left0']) + H(FL+'prev_date', FL+'next_date') + under(DF,['prev_date_character','next_date_character']))
lines=['first_line','second_line','third_line','fourth_line']
ml = under(FL+'multi_line_ocr/', lines)
for l in lines: ml += [('a',64)] + H(C+'ocr/character_kind/'+l)
G('multiLineOcr', ml)
g2 = under(C+'ocrg2/search/area/',['enable','top-left-x','top-left-y','bottom-right-x','bottom-right-y']) + under(C+'ocrg2/filter/',['enable_1st','enable_2nd','enable_3rd','top-left-x','top-left-y','bottom-right-x','bottom-right-y']) + under(C+'ocrg2/',['check_7dr_delivery_slips','enable_json_format'])
slots=['ocrg2_1','ocrg2_2','ocrg2_3','ocrg2_4','ocrg2_date','ocrg2_dot_date','ocrg2_delivery_slips']
for s in slots:
    after=['reverse','both_directions','negative','both_positive_negative','insert_space','space_distance_100per_height','separate_distance_100per_height_left','separate_distance_100per_height_right','min_character_100per_height'] + ([] if s=='ocrg2_delivery_slips' else ['is_dot']) + ['enable_small_characters','enable_upper_downer_search','space_character','unknown_character','max_character_width_100per_height','fast_mode','enable_format_list','format_list','enable_smart_reading','check_barcode','split_underline']
    g2 += [('slot', s, H(R+s, FL+s, C+'ocrg2/'+s+'/character_list') + [('a',33)] + H(C+'ocrg2/'+s+'/font_list') + under(C+'ocrg2/'+s+'/', after))]
G('ocrG2', g2)
DD='/detail_of_decoder/'
G('detailOfDecoder', under(DD,['barcode_decode_mode','enable_high_resolution_barcode_decoding','code_search_mode','single_line_direction','quiet_zone','redundancy']) + under(DD+'search_margin/',['top','right','bottom','left']) + H('/trigger/manual/central_reading/enable') + [('c16','reservedHalfWords1'),('c16','reservedHalfWords2')] + H('/readable_medium/output_bad_read/enable', PN+'all_1d_and_composite_codes') + under(C+'ocr/',['upside_down','double_sided','vertical_read']) + [('cb','tuningAlways',1)] + H('/string/ignore_eci_protocol/enable', DD+'reference_angle/tilt', '/readable_medium/only_complete_codes/all_1d_codes'))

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
H_.append('''// Written by decoder/core/property/dec2d_property_gen.py from the list in it: edit that and run the script.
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

F=['''// Written by decoder/core/property/dec2d_property_gen.py from the list in it: edit that and run the script.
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

L=['''// Written by decoder/core/property/dec2d_property_gen.py from the list in it: edit that and run the script.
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
