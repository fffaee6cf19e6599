/*
 * Holds the command set as constant tables and answers three questions about a packed code: which
 * sub-id digits may follow it, which parameters it reads and which executor family runs it.
 * UniversalCommandGrammar asks them in that order while a command is read, so the sub-id settled
 * first is part of the key for the other two. A sub-id is packed one digit per nibble, the form
 * SubIdReader and EncodeSubId build. A command therefore has to agree across kSubIds, kSchemas and
 * kDispatch. The tables never change, and pointers into them stay valid for the whole run.
 */
#include "commands/command_tables.h"

namespace zarn_configuration {

namespace {

// Builds the shape of a text parameter, whose limits count characters. The three zeros fill the
// value range and the initial number, which CheckParameter does not pass on when the text flag is
// set: it calls the two-argument Initialize, and that puts the reader in character mode. Text(1,
// 64) makes the command fail if it ends before a character came, while Text(0, 4) lets it run with
// an empty text.
constexpr ParameterShape Text(unsigned minimum, unsigned maximum) { return {true, minimum, maximum, 0, 0, 0}; }
// Builds the shape of a numeric parameter. minimum and maximum count digits, low and high bound
// the value, and initial is the number the reader holds while nothing has been read. The first
// digit resets the number to 0, so initial is a default and not an addend: with Digits(0, 4, 1,
// 8000, 5) an empty parameter gives 5 and the digits 12 give 12. The default is not held to the
// range, because EndReading skips the range check when no value came.
constexpr ParameterShape Digits(unsigned minimum, unsigned maximum, long long low, long long high,
                                long long initial = 0) {
  // The order has to follow the members of ParameterShape: text flag, digit counts, value range,
  // initial number. minimum and maximum have the same type, and so do low and high, so a swapped
  // pair would compile and only show when a reader refuses good input.
  return {false, minimum, maximum, low, high, initial};
}

// Allowed sub-ids per code, each digit d as the nibble d + 3; 0 is "no sub-id".
const unsigned kx2BI[] = {0x0, 0x4};
// Bare AG, then 00, 01, 10 and 11. Two digits are the most, so a first digit 1 gives 0x4, which
// matches nothing yet but leaves room for a second; a following 0 gives 4 * 16 + 3 = 0x43 and
// settles the sub-id. If the command ends after the lone digit, SubIdReader::Read() clears it and
// falls back to 0x0, so the bare AG entry is the one that runs. The digits 02 give 0x35, which is
// not listed, and are refused.
const unsigned kAG[] = {0x0, 0x33, 0x34, 0x43, 0x44};
// Bare YA and the digits 1 and 2. The digit 0 would be 0x3, which is not listed, so it is refused
// at once, one digit being the most for this code. The three dispatch entries are kNoExecutor: the
// sub-id is still read and settled, and ExecuteCommandId then returns false. Without this list a
// digit after YA would meet a command with no open parameter reader and be refused.
const unsigned kYA[] = {0x0, 0x4, 0x5};
// The same digits as kYA, kept as a list of its own so that either code can change alone. A 2
// gives 0x5 and settles immediately; a command that ends without a digit settles as 0x0. Both find
// a kNoExecutor entry, so YB is recognised in each form but reports failure when it is executed.
const unsigned kYB[] = {0x0, 0x4, 0x5};
// Bare C20 and the digits 0 to 7, stored as 0x3 to 0xA. The offset of 3 is what keeps bare C20
// apart from C20 followed by 0: the first is 0x0, the second 0x3, and each has a dispatch entry of
// its own. An 8 gives 0xB, which is not listed, and the reader refuses it on that first digit.
const unsigned kC20[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA};
// Bare C21 and all ten digits, 0 as 0x3 up to 9 as 0xC. With one digit at most, the first digit
// read always matches and settles the sub-id. What can still be refused is a character that is not
// a digit, and SubIdReader::Read turns that away before it changes its value or digit count, so
// the reader stays open.
const unsigned kC21[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xB, 0xC};
// The digit 0 or 1, and it is mandatory. 0x0 is missing from the list, so a C22 that ends without
// a digit fails in SubIdReader::Read(), and EndParameterReading drops the command. The dispatch
// table matches this: it has entries for 0x3 and 0x4 and none for the bare code. Adding 0x0 here
// alone would accept a command that then finds no executor.
const unsigned kC22[] = {0x3, 0x4};
// A mandatory 0 or 1, as for C22. The digit settles the sub-id by itself: for 1 the value is 0x4,
// it is listed, and the digit count has reached the maximum of 1. No parameter schema exists for
// either pair, so the command is complete right after that digit, without waiting for the end of
// the command.
const unsigned kC33[] = {0x3, 0x4};
// Bare D39 and the digits 0 to 4. The dispatch family changes inside the list: the bare form and 0
// to 2 are kOtherShare, while 3 and 4, stored as 0x6 and 0x7, are kFixedValue. A new digit
// therefore needs its family chosen in kDispatch and cannot simply copy the entry of its
// neighbour.
const unsigned kD39[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7};
// Bare D3A and the digits 0 to 4, split like D39: 3 and 4 go to kFixedValue, the rest to
// kOtherShare. A 5 gives 0x8 and is refused. After such a refusal the reader counts as complete,
// so later digits are refused too and the end of the command drops it, rather than running D3A
// with the sub-id cut off.
const unsigned kD3A[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7};
// Bare D3B and the digits 0 to 4, with 0x6 and 0x7 dispatched as kFixedValue and the others as
// kOtherShare. The sub-id part of the key is the same number in kDispatch as here, so D3B with 3
// is looked up as the pair 0x00443342, 0x6. Writing the plain digit 3 in either table would mean
// the digit 0.
const unsigned kD3B[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7};
// Bare D3Q and the digits 0 to 4, with the same family split as D39, D3A and D3B. None of these
// four codes has an entry in kSchemas, so a settled digit completes the command. A second digit,
// as in 34, finds no open parameter reader and makes ExecuteParameterCommand drop the command if
// it arrives before execution.
const unsigned kD3Q[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7};
// Two digits, the first 0 to 8 and the second 0 or 1, which makes 18 values. The digits 81 give
// 0xB and then 0xB * 16 + 4 = 0xB4. A first digit 9 is not refused by itself, since the list is
// consulted only once two digits are in; 90 then gives 0xC3 and fails. One digit followed by the
// end of the command fails as well, because the minimum is 2 and 0x0 is not listed.
const unsigned kDE4[] = {0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x63, 0x64, 0x73, 0x74, 0x83, 0x84, 0x93, 0x94, 0xA3, 0xA4, 0xB3, 0xB4};
// Bare DE9 and the digits 0 to 4. All six forms are kFixedValue and none takes a parameter, so the
// sub-id alone picks the behaviour. WriteRow is keyed by the same code and sub-id pair, so a digit
// added here also needs its kDispatch entry and a row in the fixed-value table under the same
// nibble value.
const unsigned kDE9[] = {0x0, 0x3, 0x4, 0x5, 0x6, 0x7};
// A mandatory digit 0 to 4. The digit also decides whether a parameter follows: kSchemas lists 0x3
// to 0x6 with up to four digits, 0 to 9999, and has nothing for 0x7. In DF8 1 250 the 1 settles
// the sub-id as 0x4, which opens the reader that then collects 250. After DF8 4 there is no open
// reader and the command is complete. 0x7 also differs in family, kOtherShare against kFixedValue
// for the others.
const unsigned kDF8[] = {0x3, 0x4, 0x5, 0x6, 0x7};
// A mandatory 0 or 1, both dispatched as kFixedValue without parameters. The two values differ
// only in the sub-id, 0x3 and 0x4, so the digit is not a parameter that could be read as a number:
// it is consumed by SubIdReader and reaches the executor as part of the lookup key.
const unsigned kDFA[] = {0x3, 0x4};
// Two digits, the first 0 to 2 and the second 0 or 1. The digits 21 give 5 * 16 + 4 = 0x54, the
// last entry. The digits 22 give 0x55 and 30 gives 0x63; both are refused at the second digit,
// where the reader has reached its maximum without a match. Six values, six kOtherShare entries in
// kDispatch.
const unsigned kDFB[] = {0x33, 0x34, 0x43, 0x44, 0x53, 0x54};
// Bare DL5 and the digits 0 and 1. The bare form and the digit 0 are different commands, 0x0 and
// 0x3, with separate kFixedValue entries. Because the minimum is 0 digits, the bare form is only
// known at the end of the command: until then the reader stays open for a digit and IsCompleted
// reports false.
const unsigned kDL5[] = {0x0, 0x3, 0x4};
// A mandatory digit 0 to 2, stored as 0x3 to 0x5. The codes DLA to DLD each take the same three
// digits and have kFixedValue entries for them, twelve in total. A digit 3 gives 0x6 and is
// refused, and so is a command that ends with no digit, since 0x0 is not in the list.
const unsigned kDLA[] = {0x3, 0x4, 0x5};
// The digits 0 to 2 for DLB, equal to kDLA but a separate list. kSubIds takes each length from
// sizeof of the list it names, so when a row is copied for a new code both mentions of the list
// have to be changed; a length taken from a longer list would let IsAllowed read past this one.
const unsigned kDLB[] = {0x3, 0x4, 0x5};
// The digits 0 to 2 for DLC. A 2 is traced as 0 * 16 + (2 + 3) = 0x5; it is listed and the single
// allowed digit has been read, so the sub-id settles and CheckParameter is asked for the pair at
// once. It finds no schema and the command needs nothing further.
const unsigned kDLC[] = {0x3, 0x4, 0x5};
// The digits 0 to 2 for DLD. As for the other three lists of this group, a bare code is not
// accepted: at the end of the command the digit count is 0, the reader looks for 0x0, does not
// find it and the command is dropped before any executor lookup.
const unsigned kDLD[] = {0x3, 0x4, 0x5};
// A mandatory digit 0 to 4, each a kFixedValue command of its own. Extending the range to 5 would
// mean adding 0x8 here and a matching entry in kDispatch directly after the one for 0x7, so that
// the sub-ids of DLT stay in ascending order for the lookup.
const unsigned kDLT[] = {0x3, 0x4, 0x5, 0x6, 0x7};
// The two-digit numbers 01 to 16. The stored values look irregular because each decimal digit has
// its own nibble: 01 to 09 are 0x34 to 0x3C, and 10 to 16 continue at 0x43, not at 0x3D. The
// digits 12 give 4 * 16 + 5 = 0x45. 00 would be 0x33 and 17 would be 0x4A; neither is listed, so
// both are refused. The leading zero is required: a single 5 at the end of the command fails.
const unsigned kDLY[] = {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49};
// The numbers 01 to 16 again, this time for DLZ. All 16 pairs are kFixedValue and take no
// parameter, as for DLY. The digits 09 give 3 * 16 + 12 = 0x3C, the largest value with a leading
// 0, and 10 is the next entry, 0x43. The values between them, 0x3D to 0x42, cannot result from
// decimal digits.
const unsigned kDLZ[] = {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49};
// Two digits, the first 0 to 2 and the second 0 to 3. The second digit selects the parameter:
// after 0 one digit from 0 to 1, after 1 one from 0 to 9, after 2 or 3 one from 2 to 9. In DMP 11
// 7 the digits 11 give 0x44, whose schema opens a reader that completes on the 7. The same 7 after
// 10, which is 0x43, lies outside 0 to 1 and is refused. All twelve pairs need a row in kSchemas
// as well as in kDispatch.
const unsigned kDMP[] = {0x33, 0x34, 0x35, 0x36, 0x43, 0x44, 0x45, 0x46, 0x53, 0x54, 0x55, 0x56};
// A mandatory digit 0 to 2. DMQ has three kFixedValue entries and no parameters, unlike its
// neighbour DMP, whose sub-ids are two digits long and are followed by a value. A second digit
// after DMQ is therefore surplus: no reader is open for it.
const unsigned kDMQ[] = {0x3, 0x4, 0x5};
// Bare DPG and the numbers 01 to 04. 0x33, the digits 00, is left out, so 00 is refused while no
// digits at all is accepted. One digit is too short to match: DPG followed by 0 and the end of the
// command falls back to the bare form, because the minimum is 0 and SubIdReader::Read() clears an
// unmatched value before it looks for 0x0. All five entries are kComposite.
const unsigned kDPG[] = {0x0, 0x34, 0x35, 0x36, 0x37};
// Bare DPH and the numbers 01 to 04, the same set as for DPG but dispatched as kFixedValue. The
// digits 04 give 3 * 16 + 7 = 0x37 and 05 gives 0x38, which is refused. A first digit 1 is held
// until the second arrives, and then no value from 10 to 19 matches.
const unsigned kDPH[] = {0x0, 0x34, 0x35, 0x36, 0x37};
// Bare DPI and the numbers 01 to 04, all kComposite like those of DPG. The bare form is settled
// only when the command ends; each numbered form is settled by its second digit, since two is the
// maximum. The two ways end in the same SettleSubId step, so the executor lookup cannot tell how
// the sub-id was finished.
const unsigned kDPI[] = {0x0, 0x34, 0x35, 0x36, 0x37};
// Bare DPJ and the numbers 01 to 04, all kFixedValue like those of DPH. A number added here for
// DPJ does not become valid for DPG, DPH or DPI: each code has its own list and its own block of
// rows in kDispatch, and the four happen to agree.
const unsigned kDPJ[] = {0x0, 0x34, 0x35, 0x36, 0x37};
// Bare DPK and the numbers 01, 02, 09 and 10. The set has a gap: 03 gives 0x36 and is refused
// although 0x3C, the number 09, is larger. The lists are sets of exact values and not ranges, and
// IsAllowed compares every entry. 10 is 4 * 16 + 3 = 0x43. All five forms are kComposite.
const unsigned kDPK[] = {0x0, 0x34, 0x35, 0x3C, 0x43};
// Bare DPL and the numbers 01, 02, 09 and 10. The bare form is a kSetter while the four numbered
// ones are kFixedValue, so falling back to 0x0 changes more than a number: DPL followed by one
// stray digit and the end of the command runs the kSetter entry.
const unsigned kDPL[] = {0x0, 0x34, 0x35, 0x3C, 0x43};
// Bare DPM and the numbers 01, 02, 09 and 10. The bare form, 01, 02 and 09 are kComposite, but 10,
// stored as 0x43, is kFixedValue. This differs from DPK, where 10 is kComposite like the rest, so
// the dispatch rows of the two codes cannot be copied from one another even though their lists are
// equal.
const unsigned kDPM[] = {0x0, 0x34, 0x35, 0x3C, 0x43};
// Bare DPN and the numbers 01, 02, 09 and 10, with the families of DPL: kSetter for the bare form,
// kFixedValue for the numbers. No form has an entry in kSchemas, so even the kSetter one reads
// nothing after the code, and a character that is not a digit is refused by the open sub-id
// reader.
const unsigned kDPN[] = {0x0, 0x34, 0x35, 0x3C, 0x43};
// Two digits: 00, 01, 10, 11, 20, 21 and 22. The second digit may be 2 only after a first 2, so
// the digits cannot be checked independently; 02 gives 0x35 and 12 gives 0x45, and both are
// refused. 22 is 5 * 16 + 5 = 0x55. Both digits are mandatory, and the second one settles the
// sub-id, because no longer value exists for this code.
const unsigned kDPP[] = {0x33, 0x34, 0x43, 0x44, 0x53, 0x54, 0x55};
// Two or four digits: 00, 01, 10, 11, 12, 20 and 21, each alone or followed by 01 to 04, 35 values
// in all. After 00 the value 0x33 is allowed, but CanGrow finds 0x3334, whose top two nibbles are
// 0x33, so the reader waits. The end of the command then accepts 0x33; the digits 01 take it to
// 0x333 and 0x3334 and settle it. Ending after three digits fails. Values that start with 20 or 21
// are kFixedValue, the others kSetter.
const unsigned kDPQ[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54, 0x3334, 0x3335, 0x3336, 0x3337, 0x3434, 0x3435, 0x3436, 0x3437, 0x4334, 0x4335, 0x4336, 0x4337, 0x4434, 0x4435, 0x4436, 0x4437, 0x4534, 0x4535, 0x4536, 0x4537, 0x5334, 0x5335, 0x5336, 0x5337, 0x5434, 0x5435, 0x5436, 0x5437};
// The same seven two-digit values as DPQ, alone or followed by 01, 02 or 09, 28 in all. The digits
// 1209 run through 0x4, 0x45, 0x453 and 0x453C; 1203 ends at 0x4536 and is refused. The family
// depends on both parts: of the two-digit values, 20 and 21 are kSetter and the rest kOtherShare,
// and with four digits those starting with 20 or 21 are kFixedValue and the rest kSetter.
const unsigned kDPR[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54, 0x3334, 0x3335, 0x333C, 0x3434, 0x3435, 0x343C, 0x4334, 0x4335, 0x433C, 0x4434, 0x4435, 0x443C, 0x4534, 0x4535, 0x453C, 0x5334, 0x5335, 0x533C, 0x5434, 0x5435, 0x543C};
// A mandatory digit 0 to 3. Each is a kFixedValue command without parameters, in contrast to the
// next code, EB8, which has no sub-id and reads its digits as parameters. The presence of a row in
// kSubIds is what makes the difference: it decides whether the first digit goes to SubIdReader or
// to a ParameterReader.
const unsigned kEB7[] = {0x3, 0x4, 0x5, 0x6};
// A mandatory digit 0 to 2, all kOtherShare. The digit 2 gives 0x5, the last entry; 3 gives 0x6
// and completes the reader without a match, which makes Read return false. EBT itself, with no
// digit, has no entry here or in kDispatch.
const unsigned kEBT[] = {0x3, 0x4, 0x5};
// A mandatory 0 or 1. The two kOtherShare entries are found under 0x3 and 0x4. If the row for EBY
// were removed from kSubIds, FindDispatchEntry would replace the sub-id by 0 and find nothing,
// since kDispatch has no entry for bare EBY.
const unsigned kEBY[] = {0x3, 0x4};
// A mandatory digit 1 to 4, stored as 0x4 to 0x7. The count starts at 1 here, so 0 gives 0x3 and
// is refused, unlike most one-digit lists above, which begin with 0x3. All four values are
// kOtherShare and none reads a parameter.
const unsigned kED2[] = {0x4, 0x5, 0x6, 0x7};
// The digits 1 to 4 for ED3, dispatched as kFixedValue where those of ED2 are kOtherShare. Reading
// the stored values as digits is an easy slip here: 0x4 is the digit 1, so ED3 followed by 4 is
// 0x7, the last entry, and not the first.
const unsigned kED3[] = {0x4, 0x5, 0x6, 0x7};
// The digits 1 to 4 for ED4, kFixedValue like those of ED3. A 5 gives 0x8 and is refused at the
// first digit; a 0 gives 0x3 and is refused in the same way. The command is complete as soon as an
// accepted digit is read, since no schema adds a parameter.
const unsigned kED4[] = {0x4, 0x5, 0x6, 0x7};
// A mandatory 0 or 1, so the count starts at 0 again after the three lists before it. Both values
// are kOtherShare. There is no ED5 in the tables, and a code without a row in kDispatch makes
// ExecuteCommandId return false through the null entry.
const unsigned kED6[] = {0x3, 0x4};
// Two digits: 00, 01, 10, 11, 12, 20 and 21. Here the second digit may be 2 only after a first 1,
// the reverse of DPP, where 22 is listed and 12 is not. The digits 12 give 4 * 16 + 5 = 0x45, 22
// gives 0x55 and is refused. These are also the seven two-digit values that DPQ and DPR start
// with.
const unsigned kEF6[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54};
// The seven values of EF6 for EF7. Two digits are both the minimum and the maximum, so the list is
// first consulted at the second digit and that digit decides: a match settles the sub-id, anything
// else ends the reading. No entry is longer than two nibbles, so there is nothing to wait for as
// there is with DPQ.
const unsigned kEF7[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54};
// The seven values of EF6 for EF8. All of them are kFixedValue without parameters, as are those of
// EF6, EF7 and EF9. The digits 20 give 5 * 16 + 3 = 0x53; a lone 2 followed by the end of the
// command is below the minimum and is not completed with a zero, so the command is dropped.
const unsigned kEF8[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54};
// The seven values of EF6 for EF9. The order of a list has no effect on reading, because IsAllowed
// and CanGrow go through all its entries; the matching rows in kDispatch, by contrast, have to be
// ascending, here from 0x33 to 0x54.
const unsigned kEF9[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54};
// The seven values of EF6 and five more: 30, 31, 40, 41 and 42. A second digit 2 is valid after 1
// and after 4 only, so 42 gives 7 * 16 + 5 = 0x75 and is accepted, while 32 gives 0x65 and 22
// gives 0x55 and both are refused. Twelve values, each with its kFixedValue entry.
const unsigned kEFA[] = {0x33, 0x34, 0x43, 0x44, 0x45, 0x53, 0x54, 0x63, 0x64, 0x73, 0x74, 0x75};
// Two digits: 10, 11, 12, 20 and 21. It is the EF6 set without 00 and 01, so a first digit 0 is
// taken and the refusal comes with the second: 01 gives 0x34, which is not listed. All five values
// are kFixedValue.
const unsigned kEFB[] = {0x43, 0x44, 0x45, 0x53, 0x54};
// The five values of EFB for EFC. The smallest is 10, stored as 4 * 16 + 3 = 0x43. As there is no
// 0x0, neither the bare code nor a single digit is accepted at the end of the command, and
// kDispatch has no entry for either.
const unsigned kEFC[] = {0x43, 0x44, 0x45, 0x53, 0x54};
// A mandatory digit 0 to 5, all kOtherShare. The 5 gives 0x8, and 6 gives 0x9, which is refused.
// The codes around it, EFP and EFR, have no sub-id and read their digits as a parameter, so the
// same characters after the code take a different path through the reader.
const unsigned kEFQ[] = {0x3, 0x4, 0x5, 0x6, 0x7, 0x8};
// A mandatory 0 or 1, both kOtherShare. The digit 1 is kept as 0x4 through the whole command:
// SettleSubId copies it from the reader, and CheckParameter and ExecuteCommandId receive it
// unchanged. Code that compares a sub-id with a digit has to encode the digit first, as
// EncodeSubId does with its text.
const unsigned kEG9[] = {0x3, 0x4};
// A mandatory 0 or 1 for EGC, both kOtherShare. The codes EGA and EGC look alike but differ in
// reading: EGA has no row in kSubIds and takes two one-digit parameters of 0 to 1, while the digit
// after EGC selects one of two dispatch entries.
const unsigned kEGC[] = {0x3, 0x4};
// A mandatory 0 or 1 for EGO. Both entries in kDispatch are kNoExecutor, so EGO with a valid digit
// is read to the end and then reports failure from ExecuteCommandId. A digit such as 2 fails
// earlier, in the reader. The list makes the digit part of the command in both cases.
const unsigned kEGO[] = {0x3, 0x4};
// A mandatory 0 or 1 for EGR, both kFixedValue without parameters. Its values equal those of EG9,
// EGC and EGO, yet the families differ: kOtherShare for the first two, kNoExecutor for EGO and
// kFixedValue here. The list only says what may be read, and kDispatch says what becomes of it.
const unsigned kEGR[] = {0x3, 0x4};
// Two digits, the first 0 to 2 and the second 0 or 1, the set that DFB has too. The digits 10 give
// 4 * 16 + 3 = 0x43. All six values are kOtherShare and have no parameters, so the second digit
// completes the command.
const unsigned kEHM[] = {0x33, 0x34, 0x43, 0x44, 0x53, 0x54};
// A mandatory 0 or 1 for EHN, both kOtherShare. EHM before it needs two digits, so the two codes
// differ in when they complete: EHN 1 is settled by its only digit as 0x4, while EHM 1 is still
// waiting and fails if the command ends there.
const unsigned kEHN[] = {0x3, 0x4};
// A mandatory 1 or 2, stored as 0x4 and 0x5. Each pair has a row in kSchemas for one more digit, 0
// to 9: in EHP 1 7 the 1 settles the sub-id and the 7 is the parameter. The entries in kDispatch
// are kNoExecutor, so the command takes both digits and then reports failure without running
// anything.
const unsigned kEHP[] = {0x4, 0x5};
// A mandatory digit 1 to 3, followed by a one-digit parameter of 0 to 9 as for EHP. EHQ 3 without
// the further digit fails at the end of the command because the parameter's minimum is one digit;
// with it, the command is complete and meets a kNoExecutor entry. A 0 gives 0x3 and is refused as
// a sub-id.
const unsigned kEHQ[] = {0x4, 0x5, 0x6};
// A mandatory 0 or 1 for EXA, both kFixedValue without parameters. EXA is a three-character code,
// 0x455841, and its digit is kept apart from it in the sub-id: the digit is never shifted into the
// code, as the third character of a code such as X10 is.
const unsigned kEXA[] = {0x3, 0x4};

// One row per code that can carry a sub-id: the packed code, the fewest and the most digits, the
// allowed list and its length. A packed code holds its characters as bytes, the first one highest:
// C20 is 0x43, 0x32, 0x30 and becomes 0x00433230. A minimum of 0 goes with a list that contains
// 0x0, which is how the bare command is accepted. The maximum has to match the longest entry of
// the list, since the reader settles or refuses at that digit and would never reach a longer
// value.
const SubIdSchema kSubIds[] = {
    {0x00002B49u, 0, 1, kx2BI, sizeof(kx2BI) / sizeof(unsigned)},  // +I
    {0x00004147u, 0, 2, kAG, sizeof(kAG) / sizeof(unsigned)},  // AG
    {0x00005941u, 0, 1, kYA, sizeof(kYA) / sizeof(unsigned)},  // YA
    {0x00005942u, 0, 1, kYB, sizeof(kYB) / sizeof(unsigned)},  // YB
    {0x00433230u, 0, 1, kC20, sizeof(kC20) / sizeof(unsigned)},  // C20
    {0x00433231u, 0, 1, kC21, sizeof(kC21) / sizeof(unsigned)},  // C21
    {0x00433232u, 1, 1, kC22, sizeof(kC22) / sizeof(unsigned)},  // C22
    {0x00433333u, 1, 1, kC33, sizeof(kC33) / sizeof(unsigned)},  // C33
    {0x00443339u, 0, 1, kD39, sizeof(kD39) / sizeof(unsigned)},  // D39
    {0x00443341u, 0, 1, kD3A, sizeof(kD3A) / sizeof(unsigned)},  // D3A
    {0x00443342u, 0, 1, kD3B, sizeof(kD3B) / sizeof(unsigned)},  // D3B
    {0x00443351u, 0, 1, kD3Q, sizeof(kD3Q) / sizeof(unsigned)},  // D3Q
    {0x00444534u, 2, 2, kDE4, sizeof(kDE4) / sizeof(unsigned)},  // DE4
    {0x00444539u, 0, 1, kDE9, sizeof(kDE9) / sizeof(unsigned)},  // DE9
    {0x00444638u, 1, 1, kDF8, sizeof(kDF8) / sizeof(unsigned)},  // DF8
    {0x00444641u, 1, 1, kDFA, sizeof(kDFA) / sizeof(unsigned)},  // DFA
    {0x00444642u, 2, 2, kDFB, sizeof(kDFB) / sizeof(unsigned)},  // DFB
    {0x00444C35u, 0, 1, kDL5, sizeof(kDL5) / sizeof(unsigned)},  // DL5
    {0x00444C41u, 1, 1, kDLA, sizeof(kDLA) / sizeof(unsigned)},  // DLA
    {0x00444C42u, 1, 1, kDLB, sizeof(kDLB) / sizeof(unsigned)},  // DLB
    {0x00444C43u, 1, 1, kDLC, sizeof(kDLC) / sizeof(unsigned)},  // DLC
    {0x00444C44u, 1, 1, kDLD, sizeof(kDLD) / sizeof(unsigned)},  // DLD
    {0x00444C54u, 1, 1, kDLT, sizeof(kDLT) / sizeof(unsigned)},  // DLT
    {0x00444C59u, 2, 2, kDLY, sizeof(kDLY) / sizeof(unsigned)},  // DLY
    {0x00444C5Au, 2, 2, kDLZ, sizeof(kDLZ) / sizeof(unsigned)},  // DLZ
    {0x00444D50u, 2, 2, kDMP, sizeof(kDMP) / sizeof(unsigned)},  // DMP
    {0x00444D51u, 1, 1, kDMQ, sizeof(kDMQ) / sizeof(unsigned)},  // DMQ
    {0x00445047u, 0, 2, kDPG, sizeof(kDPG) / sizeof(unsigned)},  // DPG
    {0x00445048u, 0, 2, kDPH, sizeof(kDPH) / sizeof(unsigned)},  // DPH
    {0x00445049u, 0, 2, kDPI, sizeof(kDPI) / sizeof(unsigned)},  // DPI
    {0x0044504Au, 0, 2, kDPJ, sizeof(kDPJ) / sizeof(unsigned)},  // DPJ
    {0x0044504Bu, 0, 2, kDPK, sizeof(kDPK) / sizeof(unsigned)},  // DPK
    {0x0044504Cu, 0, 2, kDPL, sizeof(kDPL) / sizeof(unsigned)},  // DPL
    {0x0044504Du, 0, 2, kDPM, sizeof(kDPM) / sizeof(unsigned)},  // DPM
    {0x0044504Eu, 0, 2, kDPN, sizeof(kDPN) / sizeof(unsigned)},  // DPN
    {0x00445050u, 2, 2, kDPP, sizeof(kDPP) / sizeof(unsigned)},  // DPP
    {0x00445051u, 2, 4, kDPQ, sizeof(kDPQ) / sizeof(unsigned)},  // DPQ
    {0x00445052u, 2, 4, kDPR, sizeof(kDPR) / sizeof(unsigned)},  // DPR
    {0x00454237u, 1, 1, kEB7, sizeof(kEB7) / sizeof(unsigned)},  // EB7
    {0x00454254u, 1, 1, kEBT, sizeof(kEBT) / sizeof(unsigned)},  // EBT
    {0x00454259u, 1, 1, kEBY, sizeof(kEBY) / sizeof(unsigned)},  // EBY
    {0x00454432u, 1, 1, kED2, sizeof(kED2) / sizeof(unsigned)},  // ED2
    {0x00454433u, 1, 1, kED3, sizeof(kED3) / sizeof(unsigned)},  // ED3
    {0x00454434u, 1, 1, kED4, sizeof(kED4) / sizeof(unsigned)},  // ED4
    {0x00454436u, 1, 1, kED6, sizeof(kED6) / sizeof(unsigned)},  // ED6
    {0x00454636u, 2, 2, kEF6, sizeof(kEF6) / sizeof(unsigned)},  // EF6
    {0x00454637u, 2, 2, kEF7, sizeof(kEF7) / sizeof(unsigned)},  // EF7
    {0x00454638u, 2, 2, kEF8, sizeof(kEF8) / sizeof(unsigned)},  // EF8
    {0x00454639u, 2, 2, kEF9, sizeof(kEF9) / sizeof(unsigned)},  // EF9
    {0x00454641u, 2, 2, kEFA, sizeof(kEFA) / sizeof(unsigned)},  // EFA
    {0x00454642u, 2, 2, kEFB, sizeof(kEFB) / sizeof(unsigned)},  // EFB
    {0x00454643u, 2, 2, kEFC, sizeof(kEFC) / sizeof(unsigned)},  // EFC
    {0x00454651u, 1, 1, kEFQ, sizeof(kEFQ) / sizeof(unsigned)},  // EFQ
    {0x00454739u, 1, 1, kEG9, sizeof(kEG9) / sizeof(unsigned)},  // EG9
    {0x00454743u, 1, 1, kEGC, sizeof(kEGC) / sizeof(unsigned)},  // EGC
    {0x0045474Fu, 1, 1, kEGO, sizeof(kEGO) / sizeof(unsigned)},  // EGO
    {0x00454752u, 1, 1, kEGR, sizeof(kEGR) / sizeof(unsigned)},  // EGR
    {0x0045484Du, 2, 2, kEHM, sizeof(kEHM) / sizeof(unsigned)},  // EHM
    {0x0045484Eu, 1, 1, kEHN, sizeof(kEHN) / sizeof(unsigned)},  // EHN
    {0x00454850u, 1, 1, kEHP, sizeof(kEHP) / sizeof(unsigned)},  // EHP
    {0x00454851u, 1, 1, kEHQ, sizeof(kEHQ) / sizeof(unsigned)},  // EHQ
    {0x00455841u, 1, 1, kEXA, sizeof(kEXA) / sizeof(unsigned)},  // EXA
};

// Parameter lists shared by the commands through their row number, counted from 0. New rows belong
// at the end: one inserted earlier would re-point every later index in kSchemas. The leading
// number must equal the shapes listed, as CheckParameter initialises that many readers. Row 1 has
// a default outside its range: no digits give 65535, while the digits 9000 are refused. Row 34
// allows 255 in a one-digit parameter, because a digit reaches 9 but a number delivered whole
// through SetNumber is one value and can be larger.
const ParameterSchema kShapes[] = {
    {1, {Text(0, 4)}},
    {1, {Digits(0, 4, 1, 8000, 65535)}},
    {1, {Digits(0, 4, 1, 8000, 1)}},
    {1, {Digits(0, 4, 0, 65535)}},
    {1, {Digits(1, 1, 0, 9)}},
    {1, {Digits(0, 4, 0, 9999)}},
    {1, {Text(1, 64)}},
    {1, {Digits(1, 1, 2, 9)}},
    {1, {Text(0, 8)}},
    {1, {Digits(0, 2, 0, 2)}},
    {1, {Digits(0, 4, 1, 8000, 2)}},
    {1, {Digits(0, 4, 1, 8000, 5)}},
    {1, {Digits(1, 1, 0, 1)}},
    {1, {Digits(2, 2, 1, 7)}},
    {1, {Digits(0, 2, 0, 15)}},
    {1, {Digits(0, 4, 1, 8000, 4)}},
    {1, {Digits(3, 3, 1, 999)}},
    {1, {Text(0, 32)}},
    {1, {Text(0, 512)}},
    {1, {Digits(0, 2, 0, 99, 3)}},
    {1, {Digits(0, 3, 1, 200)}},
    {1, {Digits(0, 4, 1, 8000, 3)}},
    {1, {Digits(0, 4, 1, 8000, 6)}},
    {1, {Digits(1, 1, 0, 2)}},
    {1, {Digits(1, 1, 1, 9)}},
    {1, {Digits(1, 2, 0, 99)}},
    {1, {Digits(1, 2, 1, 16)}},
    {1, {Digits(1, 3, 0, 999)}},
    {1, {Digits(1, 4, 0, 9999)}},
    {1, {Digits(2, 2, 0, 99)}},
    {1, {Digits(3, 3, 0, 65535)}},
    {1, {Digits(4, 4, 1, 9999)}},
    {1, {Text(1, 1)}},
    {2, {Digits(0, 4, 1, 8000), Digits(0, 4, 1, 8000)}},
    {2, {Digits(0, 1, 0, 255), Digits(0, 4, 0, 65535)}},
    {2, {Digits(0, 1, 0, 2), Digits(0, 1, 0, 9)}},
    {2, {Digits(0, 4, 0, 9999, 5), Digits(0, 2, 0, 99, 15)}},
    {2, {Digits(1, 1, 0, 1), Digits(1, 1, 0, 1)}},
    {2, {Digits(1, 1, 0, 1), Digits(3, 3, 0, 999)}},
    {2, {Digits(1, 1, 0, 2), Digits(2, 2, 0, 99)}},
    {2, {Digits(1, 1, 0, 2), Digits(4, 4, 0, 9999)}},
    {2, {Digits(1, 1, 0, 4), Digits(3, 3, 0, 999)}},
    {2, {Digits(1, 1, 0, 5), Digits(2, 2, 0, 99)}},
    {2, {Digits(1, 1, 1, 9), Digits(3, 3, 1, 999)}},
    {2, {Digits(2, 2, 0, 99), Digits(2, 2, 0, 99)}},
    {2, {Digits(3, 3, 1, 999), Digits(0, 3, 1, 999)}},
    {2, {Digits(4, 4, 0, 9999), Digits(4, 4, 0, 9999)}},
    {3, {Digits(0, 2, 1, 99), Digits(0, 1, 0, 3), Digits(0, 1, 0, 3)}},
    {3, {Digits(1, 1, 0, 1), Digits(1, 1, 0, 1), Digits(4, 4, 0, 9999)}},
    {3, {Digits(1, 1, 0, 255), Digits(1, 1, 0, 255), Digits(4, 4, 0, 65535)}},
    {3, {Digits(2, 2, 0, 99), Digits(2, 2, 0, 99), Digits(2, 2, 0, 99)}},
    {4, {Digits(1, 1, 0, 255), Digits(1, 1, 0, 255), Digits(0, 4, 0, 65535), Digits(0, 2, 0, 255)}},
    {4, {Digits(1, 1, 0, 3), Digits(1, 1, 0, 3), Digits(1, 1, 0, 3), Digits(1, 1, 0, 3)}},
    {4, {Digits(1, 1, 0, 9), Digits(0, 1, 0, 2), Digits(0, 1, 0, 3), Digits(0, 1, 0, 9)}},
    {5, {Digits(0, 1, 0, 255), Digits(0, 1, 0, 255), Digits(0, 1, 0, 255), Digits(0, 1, 0, 255), Digits(0, 1, 0, 255)}},
};

// Links a code and sub-id to its parameter list. The list is named by its index, so many commands
// can share one row of kShapes. A pair without an entry takes no parameters: FindParameterSchema
// returns null for it and CheckParameter then reports 0 readers, which leaves the command complete
// once its sub-id is settled.
struct SchemaEntry {
  // Packed as in kSubIds, with the last character in the lowest byte: GL is 0x47, 0x4C and becomes
  // 0x0000474C. The third character adds a higher byte, so all two-character codes sort before the
  // three-character ones: GL comes before BF0, 0x00424630, although B precedes G. A new entry has
  // to be placed by this number and not by its spelling.
  std::uint32_t code;
  // The sub-id in its nibble form, 0 for a code without one. Parameters belong to the pair and not
  // to the code alone, so each sub-id that reads a value needs its own entry, as the twelve of DMP
  // show. Leaving one out is not reported anywhere; that form would just stop taking its
  // parameter.
  std::uint32_t subId;
  // Row number in kShapes, counted from 0. FindParameterSchema uses it without a bounds check, so
  // it has to stay below the number of rows. There are 55 rows at present and the highest index in
  // use is 54, the list of five one-digit parameters that D23 reads.
  unsigned shape;
};

// Codes (with sub-id) that take parameters, sorted.
const SchemaEntry kSchemas[] = {
    {0x00002A24u, 0x0u, 0},  // *$
    {0x00002A25u, 0x0u, 0},  // *%
    {0x00002A36u, 0x0u, 14},  // *6
    {0x00002A37u, 0x0u, 14},  // *7
    {0x0000474Cu, 0x0u, 0},  // GL
    {0x0000474Du, 0x0u, 0},  // GM
    {0x00004831u, 0x0u, 33},  // H1
    {0x00004938u, 0x0u, 0},  // I8
    {0x00004939u, 0x0u, 0},  // I9
    {0x00004C38u, 0x0u, 0},  // L8
    {0x00004C39u, 0x0u, 0},  // L9
    {0x00004D30u, 0x0u, 0},  // M0
    {0x00004D31u, 0x0u, 0},  // M1
    {0x00004D32u, 0x0u, 0},  // M2
    {0x00004D33u, 0x0u, 0},  // M3
    {0x00004D34u, 0x0u, 0},  // M4
    {0x00004D35u, 0x0u, 0},  // M5
    {0x00004D36u, 0x0u, 0},  // M6
    {0x00004D37u, 0x0u, 0},  // M7
    {0x00004D38u, 0x0u, 0},  // M8
    {0x00004D39u, 0x0u, 0},  // M9
    {0x00004D41u, 0x0u, 0},  // MA
    {0x00004D42u, 0x0u, 0},  // MB
    {0x00004D43u, 0x0u, 0},  // MC
    {0x00004D44u, 0x0u, 0},  // MD
    {0x00004D47u, 0x0u, 0},  // MG
    {0x00004D4Bu, 0x0u, 0},  // MK
    {0x00004D4Cu, 0x0u, 0},  // ML
    {0x00004D5Au, 0x0u, 8},  // MZ
    {0x00004E30u, 0x0u, 0},  // N0
    {0x00004E31u, 0x0u, 0},  // N1
    {0x00004E32u, 0x0u, 0},  // N2
    {0x00004E33u, 0x0u, 0},  // N3
    {0x00004E34u, 0x0u, 0},  // N4
    {0x00004E35u, 0x0u, 0},  // N5
    {0x00004E36u, 0x0u, 0},  // N6
    {0x00004E37u, 0x0u, 0},  // N7
    {0x00004E38u, 0x0u, 0},  // N8
    {0x00004E39u, 0x0u, 0},  // N9
    {0x00004F30u, 0x0u, 0},  // O0
    {0x00004F31u, 0x0u, 0},  // O1
    {0x00004F32u, 0x0u, 0},  // O2
    {0x00004F33u, 0x0u, 0},  // O3
    {0x00004F34u, 0x0u, 0},  // O4
    {0x00004F35u, 0x0u, 0},  // O5
    {0x00004F36u, 0x0u, 0},  // O6
    {0x00004F37u, 0x0u, 0},  // O7
    {0x00004F38u, 0x0u, 0},  // O8
    {0x00004F39u, 0x0u, 0},  // O9
    {0x00004F41u, 0x0u, 0},  // OA
    {0x00004F42u, 0x0u, 0},  // OB
    {0x00004F43u, 0x0u, 0},  // OC
    {0x00004F44u, 0x0u, 0},  // OD
    {0x00004F45u, 0x0u, 0},  // OE
    {0x0000504Eu, 0x0u, 0},  // PN
    {0x0000504Fu, 0x0u, 0},  // PO
    {0x00005051u, 0x0u, 0},  // PQ
    {0x00005052u, 0x0u, 0},  // PR
    {0x00005053u, 0x0u, 8},  // PS
    {0x00005057u, 0x0u, 0},  // PW
    {0x00005058u, 0x0u, 0},  // PX
    {0x00005059u, 0x0u, 0},  // PY
    {0x0000505Au, 0x0u, 0},  // PZ
    {0x00005252u, 0x0u, 0},  // RR
    {0x00005253u, 0x0u, 0},  // RS
    {0x00005259u, 0x0u, 0},  // RY
    {0x0000525Au, 0x0u, 0},  // RZ
    {0x00005448u, 0x0u, 8},  // TH
    {0x00005449u, 0x0u, 8},  // TI
    {0x00424630u, 0x0u, 0},  // BF0
    {0x00424631u, 0x0u, 0},  // BF1
    {0x00424C44u, 0x0u, 0},  // BLD
    {0x00424C45u, 0x0u, 0},  // BLE
    {0x00425241u, 0x0u, 13},  // BRA
    {0x00425242u, 0x0u, 13},  // BRB
    {0x00433332u, 0x0u, 4},  // C32
    {0x00433335u, 0x0u, 27},  // C35
    {0x00433336u, 0x0u, 25},  // C36
    {0x00433337u, 0x0u, 28},  // C37
    {0x0043434Cu, 0x0u, 44},  // CCL
    {0x00443030u, 0x0u, 34},  // D00
    {0x00443233u, 0x0u, 54},  // D23
    {0x00443235u, 0x0u, 3},  // D25
    {0x0044324Du, 0x0u, 30},  // D2M
    {0x00443350u, 0x0u, 20},  // D3P
    {0x00443352u, 0x0u, 5},  // D3R
    {0x0044344Eu, 0x0u, 0},  // D4N
    {0x0044344Fu, 0x0u, 0},  // D4O
    {0x00443453u, 0x0u, 0},  // D4S
    {0x00443454u, 0x0u, 0},  // D4T
    {0x00443549u, 0x0u, 0},  // D5I
    {0x0044354Au, 0x0u, 0},  // D5J
    {0x0044354Eu, 0x0u, 0},  // D5N
    {0x0044354Fu, 0x0u, 0},  // D5O
    {0x00443553u, 0x0u, 0},  // D5S
    {0x00443554u, 0x0u, 0},  // D5T
    {0x00443644u, 0x0u, 0},  // D6D
    {0x00443645u, 0x0u, 0},  // D6E
    {0x00443647u, 0x0u, 0},  // D6G
    {0x00443648u, 0x0u, 0},  // D6H
    {0x00443649u, 0x0u, 0},  // D6I
    {0x0044364Au, 0x0u, 0},  // D6J
    {0x0044364Bu, 0x0u, 0},  // D6K
    {0x0044364Cu, 0x0u, 0},  // D6L
    {0x00443650u, 0x0u, 0},  // D6P
    {0x00443651u, 0x0u, 0},  // D6Q
    {0x00443832u, 0x0u, 8},  // D82
    {0x00444131u, 0x0u, 1},  // DA1
    {0x00444132u, 0x0u, 1},  // DA2
    {0x00444133u, 0x0u, 1},  // DA3
    {0x00444134u, 0x0u, 1},  // DA4
    {0x00444135u, 0x0u, 1},  // DA5
    {0x00444136u, 0x0u, 1},  // DA6
    {0x00444137u, 0x0u, 1},  // DA7
    {0x00444138u, 0x0u, 1},  // DA8
    {0x00444139u, 0x0u, 1},  // DA9
    {0x00444141u, 0x0u, 1},  // DAA
    {0x00444142u, 0x0u, 1},  // DAB
    {0x00444143u, 0x0u, 1},  // DAC
    {0x00444144u, 0x0u, 1},  // DAD
    {0x00444145u, 0x0u, 1},  // DAE
    {0x00444146u, 0x0u, 1},  // DAF
    {0x00444147u, 0x0u, 1},  // DAG
    {0x00444148u, 0x0u, 1},  // DAH
    {0x00444149u, 0x0u, 1},  // DAI
    {0x0044414Au, 0x0u, 1},  // DAJ
    {0x0044414Bu, 0x0u, 1},  // DAK
    {0x0044414Cu, 0x0u, 1},  // DAL
    {0x0044414Du, 0x0u, 1},  // DAM
    {0x0044414Eu, 0x0u, 1},  // DAN
    {0x0044414Fu, 0x0u, 1},  // DAO
    {0x00444150u, 0x0u, 1},  // DAP
    {0x00444151u, 0x0u, 1},  // DAQ
    {0x00444152u, 0x0u, 1},  // DAR
    {0x00444153u, 0x0u, 1},  // DAS
    {0x00444154u, 0x0u, 1},  // DAT
    {0x00444155u, 0x0u, 1},  // DAU
    {0x00444156u, 0x0u, 1},  // DAV
    {0x00444231u, 0x0u, 2},  // DB1
    {0x00444232u, 0x0u, 10},  // DB2
    {0x00444233u, 0x0u, 11},  // DB3
    {0x00444234u, 0x0u, 22},  // DB4
    {0x00444235u, 0x0u, 11},  // DB5
    {0x00444236u, 0x0u, 11},  // DB6
    {0x00444237u, 0x0u, 10},  // DB7
    {0x00444238u, 0x0u, 21},  // DB8
    {0x00444239u, 0x0u, 2},  // DB9
    {0x00444241u, 0x0u, 10},  // DBA
    {0x00444242u, 0x0u, 2},  // DBB
    {0x00444243u, 0x0u, 2},  // DBC
    {0x00444244u, 0x0u, 2},  // DBD
    {0x00444245u, 0x0u, 2},  // DBE
    {0x00444246u, 0x0u, 2},  // DBF
    {0x00444247u, 0x0u, 15},  // DBG
    {0x00444248u, 0x0u, 2},  // DBH
    {0x00444249u, 0x0u, 2},  // DBI
    {0x0044424Au, 0x0u, 2},  // DBJ
    {0x0044424Bu, 0x0u, 2},  // DBK
    {0x0044424Cu, 0x0u, 2},  // DBL
    {0x0044424Du, 0x0u, 2},  // DBM
    {0x0044424Eu, 0x0u, 2},  // DBN
    {0x0044424Fu, 0x0u, 2},  // DBO
    {0x00444250u, 0x0u, 2},  // DBP
    {0x00444251u, 0x0u, 2},  // DBQ
    {0x00444252u, 0x0u, 2},  // DBR
    {0x00444253u, 0x0u, 2},  // DBS
    {0x00444254u, 0x0u, 2},  // DBT
    {0x00444255u, 0x0u, 2},  // DBU
    {0x00444256u, 0x0u, 2},  // DBV
    {0x00444331u, 0x0u, 33},  // DC1
    {0x00444332u, 0x0u, 33},  // DC2
    {0x00444333u, 0x0u, 33},  // DC3
    {0x00444334u, 0x0u, 33},  // DC4
    {0x00444335u, 0x0u, 33},  // DC5
    {0x00444336u, 0x0u, 33},  // DC6
    {0x00444337u, 0x0u, 33},  // DC7
    {0x00444338u, 0x0u, 33},  // DC8
    {0x00444339u, 0x0u, 33},  // DC9
    {0x00444341u, 0x0u, 33},  // DCA
    {0x00444342u, 0x0u, 33},  // DCB
    {0x00444343u, 0x0u, 33},  // DCC
    {0x00444344u, 0x0u, 33},  // DCD
    {0x00444345u, 0x0u, 33},  // DCE
    {0x00444346u, 0x0u, 33},  // DCF
    {0x00444347u, 0x0u, 33},  // DCG
    {0x00444348u, 0x0u, 33},  // DCH
    {0x00444349u, 0x0u, 33},  // DCI
    {0x0044434Au, 0x0u, 33},  // DCJ
    {0x0044434Bu, 0x0u, 33},  // DCK
    {0x0044434Cu, 0x0u, 33},  // DCL
    {0x0044434Du, 0x0u, 33},  // DCM
    {0x0044434Eu, 0x0u, 33},  // DCN
    {0x0044434Fu, 0x0u, 33},  // DCO
    {0x00444350u, 0x0u, 33},  // DCP
    {0x00444351u, 0x0u, 33},  // DCQ
    {0x00444352u, 0x0u, 33},  // DCR
    {0x00444353u, 0x0u, 33},  // DCS
    {0x00444354u, 0x0u, 33},  // DCT
    {0x00444355u, 0x0u, 33},  // DCU
    {0x00444356u, 0x0u, 33},  // DCV
    {0x0044445Au, 0x0u, 46},  // DDZ
    {0x00444535u, 0x0u, 51},  // DE5
    {0x00444537u, 0x0u, 49},  // DE7
    {0x00444543u, 0x0u, 5},  // DEC
    {0x00444544u, 0x0u, 41},  // DED
    {0x00444630u, 0x0u, 31},  // DF0
    {0x00444637u, 0x0u, 5},  // DF7
    {0x00444638u, 0x3u, 5},  // DF8 (0)
    {0x00444638u, 0x4u, 5},  // DF8 (1)
    {0x00444638u, 0x5u, 5},  // DF8 (2)
    {0x00444638u, 0x6u, 5},  // DF8 (3)
    {0x00444644u, 0x0u, 40},  // DFD
    {0x00444735u, 0x0u, 0},  // DG5
    {0x00444736u, 0x0u, 0},  // DG6
    {0x00444741u, 0x0u, 0},  // DGA
    {0x00444742u, 0x0u, 0},  // DGB
    {0x00444743u, 0x0u, 9},  // DGC
    {0x00444744u, 0x0u, 9},  // DGD
    {0x00444745u, 0x0u, 9},  // DGE
    {0x00444746u, 0x0u, 9},  // DGF
    {0x00444756u, 0x0u, 0},  // DGV
    {0x00444757u, 0x0u, 0},  // DGW
    {0x00444A4Au, 0x0u, 0},  // DJJ
    {0x00444A4Bu, 0x0u, 0},  // DJK
    {0x00444A4Cu, 0x0u, 0},  // DJL
    {0x00444A4Du, 0x0u, 0},  // DJM
    {0x00444A4Eu, 0x0u, 0},  // DJN
    {0x00444A4Fu, 0x0u, 0},  // DJO
    {0x00444A50u, 0x0u, 0},  // DJP
    {0x00444A51u, 0x0u, 0},  // DJQ
    {0x00444A52u, 0x0u, 0},  // DJR
    {0x00444A53u, 0x0u, 0},  // DJS
    {0x00444A54u, 0x0u, 0},  // DJT
    {0x00444A55u, 0x0u, 0},  // DJU
    {0x00444A59u, 0x0u, 0},  // DJY
    {0x00444A5Au, 0x0u, 0},  // DJZ
    {0x00444B48u, 0x0u, 1},  // DKH
    {0x00444B49u, 0x0u, 15},  // DKI
    {0x00444B4Au, 0x0u, 33},  // DKJ
    {0x00444B51u, 0x0u, 0},  // DKQ
    {0x00444B52u, 0x0u, 0},  // DKR
    {0x00444B53u, 0x0u, 0},  // DKS
    {0x00444B54u, 0x0u, 0},  // DKT
    {0x00444C58u, 0x0u, 24},  // DLX
    {0x00444D41u, 0x0u, 3},  // DMA
    {0x00444D42u, 0x0u, 3},  // DMB
    {0x00444D43u, 0x0u, 3},  // DMC
    {0x00444D44u, 0x0u, 3},  // DMD
    {0x00444D49u, 0x0u, 34},  // DMI
    {0x00444D50u, 0x33u, 12},  // DMP (00)
    {0x00444D50u, 0x34u, 4},  // DMP (01)
    {0x00444D50u, 0x35u, 7},  // DMP (02)
    {0x00444D50u, 0x36u, 7},  // DMP (03)
    {0x00444D50u, 0x43u, 12},  // DMP (10)
    {0x00444D50u, 0x44u, 4},  // DMP (11)
    {0x00444D50u, 0x45u, 7},  // DMP (12)
    {0x00444D50u, 0x46u, 7},  // DMP (13)
    {0x00444D50u, 0x53u, 12},  // DMP (20)
    {0x00444D50u, 0x54u, 4},  // DMP (21)
    {0x00444D50u, 0x55u, 7},  // DMP (22)
    {0x00444D50u, 0x56u, 7},  // DMP (23)
    {0x00444E44u, 0x0u, 0},  // DND
    {0x00444E45u, 0x0u, 0},  // DNE
    {0x00444E46u, 0x0u, 0},  // DNF
    {0x00444E47u, 0x0u, 0},  // DNG
    {0x00444E48u, 0x0u, 0},  // DNH
    {0x00444E49u, 0x0u, 0},  // DNI
    {0x00444E4Au, 0x0u, 0},  // DNJ
    {0x00444E4Bu, 0x0u, 0},  // DNK
    {0x00444E4Cu, 0x0u, 6},  // DNL
    {0x00444E4Du, 0x0u, 6},  // DNM
    {0x00444E4Eu, 0x0u, 6},  // DNN
    {0x00444E4Fu, 0x0u, 6},  // DNO
    {0x00444E53u, 0x0u, 0},  // DNS
    {0x00444E54u, 0x0u, 0},  // DNT
    {0x00444F34u, 0x0u, 0},  // DO4
    {0x00444F35u, 0x0u, 0},  // DO5
    {0x00444F36u, 0x0u, 6},  // DO6
    {0x00444F41u, 0x0u, 0},  // DOA
    {0x00444F42u, 0x0u, 0},  // DOB
    {0x00444F46u, 0x0u, 0},  // DOF
    {0x00444F47u, 0x0u, 0},  // DOG
    {0x00444F4Bu, 0x0u, 0},  // DOK
    {0x00444F4Cu, 0x0u, 0},  // DOL
    {0x00444F4Du, 0x0u, 6},  // DOM
    {0x00444F4Eu, 0x0u, 6},  // DON
    {0x00445043u, 0x0u, 5},  // DPC
    {0x00445046u, 0x0u, 53},  // DPF
    {0x00445054u, 0x0u, 38},  // DPT
    {0x00445433u, 0x0u, 48},  // DT3
    {0x00453730u, 0x0u, 3},  // E70
    {0x00453857u, 0x0u, 19},  // E8W
    {0x0045394Du, 0x0u, 26},  // E9M
    {0x00453953u, 0x0u, 3},  // E9S
    {0x00453954u, 0x0u, 3},  // E9T
    {0x00453955u, 0x0u, 3},  // E9U
    {0x00453956u, 0x0u, 3},  // E9V
    {0x00454156u, 0x0u, 51},  // EAV
    {0x00454238u, 0x0u, 35},  // EB8
    {0x00454241u, 0x0u, 36},  // EBA
    {0x0045424Eu, 0x0u, 16},  // EBN
    {0x00454257u, 0x0u, 5},  // EBW
    {0x00454258u, 0x0u, 45},  // EBX
    {0x0045425Au, 0x0u, 47},  // EBZ
    {0x00454430u, 0x0u, 18},  // ED0
    {0x00454431u, 0x0u, 18},  // ED1
    {0x00454633u, 0x0u, 42},  // EF3
    {0x00454650u, 0x0u, 29},  // EFP
    {0x00454652u, 0x0u, 16},  // EFR
    {0x00454653u, 0x0u, 43},  // EFS
    {0x00454732u, 0x0u, 52},  // EG2
    {0x00454741u, 0x0u, 37},  // EGA
    {0x00454841u, 0x0u, 39},  // EHA
    {0x00454842u, 0x0u, 4},  // EHB
    {0x00454843u, 0x0u, 50},  // EHC
    {0x0045484Bu, 0x0u, 17},  // EHK
    {0x0045484Cu, 0x0u, 17},  // EHL
    {0x00454850u, 0x4u, 4},  // EHP (1)
    {0x00454850u, 0x5u, 4},  // EHP (2)
    {0x00454851u, 0x4u, 4},  // EHQ (1)
    {0x00454851u, 0x5u, 4},  // EHQ (2)
    {0x00454851u, 0x6u, 4},  // EHQ (3)
    {0x004D485Au, 0x0u, 23},  // MHZ
    {0x00545247u, 0x0u, 13},  // TRG
    {0x00583136u, 0x0u, 32},  // X16
    {0x00584D58u, 0x0u, 0},  // XMX
    {0x00584F58u, 0x0u, 0},  // XOX
};

// Every pair of code and sub-id with its executor, sorted.
const DispatchEntry kDispatch[] = {
    {0x00002A24u, 0x0u, ExecutorFamily::kSetter},  // x2Ax24
    {0x00002A25u, 0x0u, ExecutorFamily::kSetter},  // x2Ax25
    {0x00002A2Bu, 0x0u, ExecutorFamily::kFixedValue},  // x2Ax2B
    {0x00002A2Du, 0x0u, ExecutorFamily::kFixedValue},  // x2Ax2D
    {0x00002A2Eu, 0x0u, ExecutorFamily::kFixedValue},  // x2Ax2E
    {0x00002A2Fu, 0x0u, ExecutorFamily::kFixedValue},  // x2Ax2F
    {0x00002A34u, 0x0u, ExecutorFamily::kOtherShare},  // x2A4
    {0x00002A35u, 0x0u, ExecutorFamily::kOtherShare},  // x2A5
    {0x00002A36u, 0x0u, ExecutorFamily::kOtherShare},  // x2A6
    {0x00002A37u, 0x0u, ExecutorFamily::kOtherShare},  // x2A7
    {0x00002A38u, 0x0u, ExecutorFamily::kFixedValue},  // x2A8
    {0x00002A39u, 0x0u, ExecutorFamily::kFixedValue},  // x2A9
    {0x00002A41u, 0x0u, ExecutorFamily::kFixedValue},  // x2AA
    {0x00002A42u, 0x0u, ExecutorFamily::kFixedValue},  // x2AB
    {0x00002B46u, 0x0u, ExecutorFamily::kOtherShare},  // x2BF
    {0x00002B49u, 0x0u, ExecutorFamily::kOtherShare},  // x2BI_
    {0x00002B49u, 0x4u, ExecutorFamily::kOtherShare},  // x2BI_1
    {0x00002B4Bu, 0x0u, ExecutorFamily::kFixedValue},  // x2BK
    {0x00002B4Cu, 0x0u, ExecutorFamily::kFixedValue},  // x2BL
    {0x00002B4Du, 0x0u, ExecutorFamily::kFixedValue},  // x2BM
    {0x00002B4Fu, 0x0u, ExecutorFamily::kOtherShare},  // x2BO
    {0x00002B50u, 0x0u, ExecutorFamily::kOtherShare},  // x2BP
    {0x00002B56u, 0x0u, ExecutorFamily::kFixedValue},  // x2BV
    {0x00002B57u, 0x0u, ExecutorFamily::kFixedValue},  // x2BW
    {0x00002D43u, 0x0u, ExecutorFamily::kFixedValue},  // x2DC
    {0x00002D44u, 0x0u, ExecutorFamily::kFixedValue},  // x2DD
    {0x00002D47u, 0x0u, ExecutorFamily::kFixedValue},  // x2DG
    {0x00002D48u, 0x0u, ExecutorFamily::kFixedValue},  // x2DH
    {0x00002E56u, 0x0u, ExecutorFamily::kAction},  // x2EV
    {0x00002E57u, 0x0u, ExecutorFamily::kAction},  // x2EW
    {0x00002F41u, 0x0u, ExecutorFamily::kFixedValue},  // x2FA
    {0x00002F4Bu, 0x0u, ExecutorFamily::kOtherShare},  // x2FK
    {0x00002F4Du, 0x0u, ExecutorFamily::kOtherShare},  // x2FM
    {0x00003255u, 0x0u, ExecutorFamily::kFixedValue},  // 2U
    {0x00003441u, 0x0u, ExecutorFamily::kFixedValue},  // 4A
    {0x00003442u, 0x0u, ExecutorFamily::kFixedValue},  // 4B
    {0x00003443u, 0x0u, ExecutorFamily::kFixedValue},  // 4C
    {0x00003444u, 0x0u, ExecutorFamily::kFixedValue},  // 4D
    {0x00003445u, 0x0u, ExecutorFamily::kFixedValue},  // 4E
    {0x00003446u, 0x0u, ExecutorFamily::kFixedValue},  // 4F
    {0x00003447u, 0x0u, ExecutorFamily::kFixedValue},  // 4G
    {0x00003448u, 0x0u, ExecutorFamily::kFixedValue},  // 4H
    {0x00003449u, 0x0u, ExecutorFamily::kFixedValue},  // 4I
    {0x0000344Au, 0x0u, ExecutorFamily::kFixedValue},  // 4J
    {0x0000344Bu, 0x0u, ExecutorFamily::kFixedValue},  // 4K
    {0x0000344Cu, 0x0u, ExecutorFamily::kFixedValue},  // 4L
    {0x0000344Du, 0x0u, ExecutorFamily::kFixedValue},  // 4M
    {0x0000344Eu, 0x0u, ExecutorFamily::kFixedValue},  // 4N
    {0x0000344Fu, 0x0u, ExecutorFamily::kFixedValue},  // 4O
    {0x00003452u, 0x0u, ExecutorFamily::kFixedValue},  // 4R
    {0x00003453u, 0x0u, ExecutorFamily::kFixedValue},  // 4S
    {0x00003456u, 0x0u, ExecutorFamily::kFixedValue},  // 4V
    {0x00003551u, 0x0u, ExecutorFamily::kFixedValue},  // 5Q
    {0x00003648u, 0x0u, ExecutorFamily::kFixedValue},  // 6H
    {0x00003649u, 0x0u, ExecutorFamily::kFixedValue},  // 6I
    {0x0000364Au, 0x0u, ExecutorFamily::kFixedValue},  // 6J
    {0x0000364Bu, 0x0u, ExecutorFamily::kFixedValue},  // 6K
    {0x00003650u, 0x0u, ExecutorFamily::kFixedValue},  // 6P
    {0x00003651u, 0x0u, ExecutorFamily::kFixedValue},  // 6Q
    {0x00003841u, 0x0u, ExecutorFamily::kFixedValue},  // 8A
    {0x00003842u, 0x0u, ExecutorFamily::kOtherShare},  // 8B
    {0x00003843u, 0x0u, ExecutorFamily::kOtherShare},  // 8C
    {0x00003844u, 0x0u, ExecutorFamily::kFixedValue},  // 8D
    {0x00003845u, 0x0u, ExecutorFamily::kFixedValue},  // 8E
    {0x00003951u, 0x0u, ExecutorFamily::kFixedValue},  // 9Q
    {0x00004130u, 0x0u, ExecutorFamily::kComposite},  // A0
    {0x00004131u, 0x0u, ExecutorFamily::kComposite},  // A1
    {0x00004132u, 0x0u, ExecutorFamily::kComposite},  // A2
    {0x00004133u, 0x0u, ExecutorFamily::kComposite},  // A3
    {0x00004134u, 0x0u, ExecutorFamily::kComposite},  // A4
    {0x00004135u, 0x0u, ExecutorFamily::kComposite},  // A5
    {0x00004136u, 0x0u, ExecutorFamily::kComposite},  // A6
    {0x00004137u, 0x0u, ExecutorFamily::kComposite},  // A7
    {0x00004139u, 0x0u, ExecutorFamily::kComposite},  // A9
    {0x00004142u, 0x0u, ExecutorFamily::kComposite},  // AB
    {0x00004143u, 0x0u, ExecutorFamily::kFixedValue},  // AC
    {0x00004147u, 0x0u, ExecutorFamily::kOtherShare},  // AG_
    {0x00004147u, 0x33u, ExecutorFamily::kOtherShare},  // AG_00
    {0x00004147u, 0x34u, ExecutorFamily::kOtherShare},  // AG_01
    {0x00004147u, 0x43u, ExecutorFamily::kOtherShare},  // AG_10
    {0x00004147u, 0x44u, ExecutorFamily::kOtherShare},  // AG_11
    {0x00004148u, 0x0u, ExecutorFamily::kOtherShare},  // AH
    {0x00004149u, 0x0u, ExecutorFamily::kOtherShare},  // AI
    {0x0000414Au, 0x0u, ExecutorFamily::kOtherShare},  // AJ
    {0x0000414Bu, 0x0u, ExecutorFamily::kOtherShare},  // AK
    {0x0000414Cu, 0x0u, ExecutorFamily::kOtherShare},  // AL
    {0x0000414Du, 0x0u, ExecutorFamily::kOtherShare},  // AM
    {0x0000414Eu, 0x0u, ExecutorFamily::kOtherShare},  // AN
    {0x00004230u, 0x0u, ExecutorFamily::kComposite},  // B0
    {0x00004231u, 0x0u, ExecutorFamily::kFixedValue},  // B1
    {0x00004232u, 0x0u, ExecutorFamily::kFixedValue},  // B2
    {0x00004233u, 0x0u, ExecutorFamily::kFixedValue},  // B3
    {0x00004234u, 0x0u, ExecutorFamily::kFixedValue},  // B4
    {0x00004235u, 0x0u, ExecutorFamily::kFixedValue},  // B5
    {0x00004236u, 0x0u, ExecutorFamily::kFixedValue},  // B6
    {0x00004237u, 0x0u, ExecutorFamily::kFixedValue},  // B7
    {0x00004239u, 0x0u, ExecutorFamily::kFixedValue},  // B9
    {0x00004242u, 0x0u, ExecutorFamily::kFixedValue},  // BB
    {0x00004253u, 0x0u, ExecutorFamily::kFixedValue},  // BS
    {0x00004254u, 0x0u, ExecutorFamily::kFixedValue},  // BT
    {0x00004255u, 0x0u, ExecutorFamily::kFixedValue},  // BU
    {0x00004256u, 0x0u, ExecutorFamily::kFixedValue},  // BV
    {0x00004257u, 0x0u, ExecutorFamily::kFixedValue},  // BW
    {0x00004330u, 0x0u, ExecutorFamily::kFixedValue},  // C0
    {0x00004331u, 0x0u, ExecutorFamily::kFixedValue},  // C1
    {0x00004430u, 0x0u, ExecutorFamily::kFixedValue},  // D0
    {0x00004431u, 0x0u, ExecutorFamily::kFixedValue},  // D1
    {0x00004432u, 0x0u, ExecutorFamily::kFixedValue},  // D2
    {0x00004433u, 0x0u, ExecutorFamily::kFixedValue},  // D3
    {0x00004434u, 0x0u, ExecutorFamily::kFixedValue},  // D4
    {0x00004435u, 0x0u, ExecutorFamily::kOtherShare},  // D5
    {0x00004436u, 0x0u, ExecutorFamily::kFixedValue},  // D6
    {0x00004437u, 0x0u, ExecutorFamily::kFixedValue},  // D7
    {0x00004438u, 0x0u, ExecutorFamily::kFixedValue},  // D8
    {0x00004439u, 0x0u, ExecutorFamily::kFixedValue},  // D9
    {0x00004441u, 0x0u, ExecutorFamily::kFixedValue},  // DA
    {0x00004442u, 0x0u, ExecutorFamily::kFixedValue},  // DB
    {0x0000444Cu, 0x0u, ExecutorFamily::kFixedValue},  // DL
    {0x0000444Du, 0x0u, ExecutorFamily::kFixedValue},  // DM
    {0x0000444Eu, 0x0u, ExecutorFamily::kFixedValue},  // DN
    {0x0000444Fu, 0x0u, ExecutorFamily::kFixedValue},  // DO
    {0x00004450u, 0x0u, ExecutorFamily::kFixedValue},  // DP
    {0x00004451u, 0x0u, ExecutorFamily::kFixedValue},  // DQ
    {0x00004452u, 0x0u, ExecutorFamily::kFixedValue},  // DR
    {0x00004453u, 0x0u, ExecutorFamily::kFixedValue},  // DS
    {0x00004454u, 0x0u, ExecutorFamily::kFixedValue},  // DT
    {0x00004530u, 0x0u, ExecutorFamily::kOtherShare},  // E0
    {0x00004531u, 0x0u, ExecutorFamily::kOtherShare},  // E1
    {0x00004532u, 0x0u, ExecutorFamily::kSetter},  // E2
    {0x00004533u, 0x0u, ExecutorFamily::kSetter},  // E3
    {0x00004534u, 0x0u, ExecutorFamily::kSetter},  // E4
    {0x00004535u, 0x0u, ExecutorFamily::kSetter},  // E5
    {0x00004536u, 0x0u, ExecutorFamily::kSetter},  // E6
    {0x00004537u, 0x0u, ExecutorFamily::kSetter},  // E7
    {0x00004538u, 0x0u, ExecutorFamily::kSetter},  // E8
    {0x00004539u, 0x0u, ExecutorFamily::kSetter},  // E9
    {0x00004630u, 0x0u, ExecutorFamily::kFixedValue},  // F0
    {0x00004631u, 0x0u, ExecutorFamily::kFixedValue},  // F1
    {0x00004632u, 0x0u, ExecutorFamily::kFixedValue},  // F2
    {0x00004633u, 0x0u, ExecutorFamily::kFixedValue},  // F3
    {0x00004634u, 0x0u, ExecutorFamily::kFixedValue},  // F4
    {0x00004730u, 0x0u, ExecutorFamily::kOtherShare},  // G0
    {0x00004731u, 0x0u, ExecutorFamily::kOtherShare},  // G1
    {0x00004743u, 0x0u, ExecutorFamily::kOtherShare},  // GC
    {0x00004744u, 0x0u, ExecutorFamily::kOtherShare},  // GD
    {0x00004745u, 0x0u, ExecutorFamily::kOtherShare},  // GE
    {0x00004746u, 0x0u, ExecutorFamily::kOtherShare},  // GF
    {0x00004747u, 0x0u, ExecutorFamily::kFixedValue},  // GG
    {0x00004748u, 0x0u, ExecutorFamily::kFixedValue},  // GH
    {0x00004749u, 0x0u, ExecutorFamily::kOtherShare},  // GI
    {0x0000474Au, 0x0u, ExecutorFamily::kFixedValue},  // GJ
    {0x0000474Bu, 0x0u, ExecutorFamily::kFixedValue},  // GK
    {0x0000474Cu, 0x0u, ExecutorFamily::kSetter},  // GL
    {0x0000474Du, 0x0u, ExecutorFamily::kSetter},  // GM
    {0x00004830u, 0x0u, ExecutorFamily::kSetter},  // H0
    {0x00004831u, 0x0u, ExecutorFamily::kSetter},  // H1
    {0x00004833u, 0x0u, ExecutorFamily::kFixedValue},  // H3
    {0x00004834u, 0x0u, ExecutorFamily::kFixedValue},  // H4
    {0x00004835u, 0x0u, ExecutorFamily::kFixedValue},  // H5
    {0x00004836u, 0x0u, ExecutorFamily::kSetter},  // H6
    {0x00004837u, 0x0u, ExecutorFamily::kFixedValue},  // H7
    {0x00004838u, 0x0u, ExecutorFamily::kFixedValue},  // H8
    {0x00004839u, 0x0u, ExecutorFamily::kFixedValue},  // H9
    {0x00004841u, 0x0u, ExecutorFamily::kFixedValue},  // HA
    {0x00004842u, 0x0u, ExecutorFamily::kFixedValue},  // HB
    {0x00004843u, 0x0u, ExecutorFamily::kFixedValue},  // HC
    {0x00004844u, 0x0u, ExecutorFamily::kFixedValue},  // HD
    {0x00004845u, 0x0u, ExecutorFamily::kFixedValue},  // HE
    {0x00004846u, 0x0u, ExecutorFamily::kFixedValue},  // HF
    {0x00004848u, 0x0u, ExecutorFamily::kFixedValue},  // HH
    {0x00004849u, 0x0u, ExecutorFamily::kFixedValue},  // HI
    {0x0000484Au, 0x0u, ExecutorFamily::kFixedValue},  // HJ
    {0x0000484Eu, 0x0u, ExecutorFamily::kFixedValue},  // HN
    {0x0000484Fu, 0x0u, ExecutorFamily::kFixedValue},  // HO
    {0x00004930u, 0x0u, ExecutorFamily::kOtherShare},  // I0
    {0x00004931u, 0x0u, ExecutorFamily::kOtherShare},  // I1
    {0x00004932u, 0x0u, ExecutorFamily::kOtherShare},  // I2
    {0x00004933u, 0x0u, ExecutorFamily::kOtherShare},  // I3
    {0x00004938u, 0x0u, ExecutorFamily::kSetter},  // I8
    {0x00004939u, 0x0u, ExecutorFamily::kSetter},  // I9
    {0x00004941u, 0x0u, ExecutorFamily::kFixedValue},  // IA
    {0x00004942u, 0x0u, ExecutorFamily::kFixedValue},  // IB
    {0x0000494Bu, 0x0u, ExecutorFamily::kFixedValue},  // IK
    {0x0000494Fu, 0x0u, ExecutorFamily::kFixedValue},  // IO
    {0x00004950u, 0x0u, ExecutorFamily::kFixedValue},  // IP
    {0x00004951u, 0x0u, ExecutorFamily::kFixedValue},  // IQ
    {0x00004A30u, 0x0u, ExecutorFamily::kComposite},  // J0
    {0x00004A31u, 0x0u, ExecutorFamily::kComposite},  // J1
    {0x00004A32u, 0x0u, ExecutorFamily::kComposite},  // J2
    {0x00004A33u, 0x0u, ExecutorFamily::kComposite},  // J3
    {0x00004A34u, 0x0u, ExecutorFamily::kComposite},  // J4
    {0x00004A35u, 0x0u, ExecutorFamily::kComposite},  // J5
    {0x00004A36u, 0x0u, ExecutorFamily::kComposite},  // J6
    {0x00004A37u, 0x0u, ExecutorFamily::kComposite},  // J7
    {0x00004A38u, 0x0u, ExecutorFamily::kComposite},  // J8
    {0x00004A39u, 0x0u, ExecutorFamily::kComposite},  // J9
    {0x00004A41u, 0x0u, ExecutorFamily::kComposite},  // JA
    {0x00004A42u, 0x0u, ExecutorFamily::kComposite},  // JB
    {0x00004A43u, 0x0u, ExecutorFamily::kComposite},  // JC
    {0x00004A44u, 0x0u, ExecutorFamily::kComposite},  // JD
    {0x00004A45u, 0x0u, ExecutorFamily::kComposite},  // JE
    {0x00004A46u, 0x0u, ExecutorFamily::kFixedValue},  // JF
    {0x00004A47u, 0x0u, ExecutorFamily::kComposite},  // JG
    {0x00004A48u, 0x0u, ExecutorFamily::kComposite},  // JH
    {0x00004A49u, 0x0u, ExecutorFamily::kComposite},  // JI
    {0x00004A4Au, 0x0u, ExecutorFamily::kComposite},  // JJ
    {0x00004A4Bu, 0x0u, ExecutorFamily::kComposite},  // JK
    {0x00004A4Cu, 0x0u, ExecutorFamily::kComposite},  // JL
    {0x00004A4Fu, 0x0u, ExecutorFamily::kFixedValue},  // JO
    {0x00004A50u, 0x0u, ExecutorFamily::kFixedValue},  // JP
    {0x00004A51u, 0x0u, ExecutorFamily::kFixedValue},  // JQ
    {0x00004A53u, 0x0u, ExecutorFamily::kFixedValue},  // JS
    {0x00004A54u, 0x0u, ExecutorFamily::kFixedValue},  // JT
    {0x00004A55u, 0x0u, ExecutorFamily::kFixedValue},  // JU
    {0x00004A56u, 0x0u, ExecutorFamily::kFixedValue},  // JV
    {0x00004A57u, 0x0u, ExecutorFamily::kFixedValue},  // JW
    {0x00004A58u, 0x0u, ExecutorFamily::kFixedValue},  // JX
    {0x00004A59u, 0x0u, ExecutorFamily::kFixedValue},  // JY
    {0x00004A5Au, 0x0u, ExecutorFamily::kFixedValue},  // JZ
    {0x00004B31u, 0x0u, ExecutorFamily::kOtherShare},  // K1
    {0x00004B32u, 0x0u, ExecutorFamily::kOtherShare},  // K2
    {0x00004B33u, 0x0u, ExecutorFamily::kOtherShare},  // K3
    {0x00004B34u, 0x0u, ExecutorFamily::kOtherShare},  // K4
    {0x00004B35u, 0x0u, ExecutorFamily::kOtherShare},  // K5
    {0x00004B36u, 0x0u, ExecutorFamily::kOtherShare},  // K6
    {0x00004B37u, 0x0u, ExecutorFamily::kOtherShare},  // K7
    {0x00004B38u, 0x0u, ExecutorFamily::kFixedValue},  // K8
    {0x00004B39u, 0x0u, ExecutorFamily::kOtherShare},  // K9
    {0x00004B41u, 0x0u, ExecutorFamily::kOtherShare},  // KA
    {0x00004B42u, 0x0u, ExecutorFamily::kOtherShare},  // KB
    {0x00004B43u, 0x0u, ExecutorFamily::kOtherShare},  // KC
    {0x00004B44u, 0x0u, ExecutorFamily::kOtherShare},  // KD
    {0x00004B45u, 0x0u, ExecutorFamily::kOtherShare},  // KE
    {0x00004B47u, 0x0u, ExecutorFamily::kOtherShare},  // KG
    {0x00004B49u, 0x0u, ExecutorFamily::kOtherShare},  // KI
    {0x00004B4Au, 0x0u, ExecutorFamily::kOtherShare},  // KJ
    {0x00004B4Bu, 0x0u, ExecutorFamily::kOtherShare},  // KK
    {0x00004B50u, 0x0u, ExecutorFamily::kFixedValue},  // KP
    {0x00004B51u, 0x0u, ExecutorFamily::kFixedValue},  // KQ
    {0x00004B56u, 0x0u, ExecutorFamily::kOtherShare},  // KV
    {0x00004C30u, 0x0u, ExecutorFamily::kFixedValue},  // L0
    {0x00004C31u, 0x0u, ExecutorFamily::kFixedValue},  // L1
    {0x00004C32u, 0x0u, ExecutorFamily::kFixedValue},  // L2
    {0x00004C33u, 0x0u, ExecutorFamily::kFixedValue},  // L3
    {0x00004C34u, 0x0u, ExecutorFamily::kFixedValue},  // L4
    {0x00004C35u, 0x0u, ExecutorFamily::kFixedValue},  // L5
    {0x00004C36u, 0x0u, ExecutorFamily::kFixedValue},  // L6
    {0x00004C38u, 0x0u, ExecutorFamily::kSetter},  // L8
    {0x00004C39u, 0x0u, ExecutorFamily::kSetter},  // L9
    {0x00004C41u, 0x0u, ExecutorFamily::kOtherShare},  // LA
    {0x00004C42u, 0x0u, ExecutorFamily::kOtherShare},  // LB
    {0x00004C43u, 0x0u, ExecutorFamily::kOtherShare},  // LC
    {0x00004C44u, 0x0u, ExecutorFamily::kOtherShare},  // LD
    {0x00004C45u, 0x0u, ExecutorFamily::kOtherShare},  // LE
    {0x00004C46u, 0x0u, ExecutorFamily::kOtherShare},  // LF
    {0x00004C47u, 0x0u, ExecutorFamily::kOtherShare},  // LG
    {0x00004C48u, 0x0u, ExecutorFamily::kOtherShare},  // LH
    {0x00004C49u, 0x0u, ExecutorFamily::kOtherShare},  // LI
    {0x00004C4Au, 0x0u, ExecutorFamily::kOtherShare},  // LJ
    {0x00004C4Bu, 0x0u, ExecutorFamily::kOtherShare},  // LK
    {0x00004D30u, 0x0u, ExecutorFamily::kSetter},  // M0
    {0x00004D31u, 0x0u, ExecutorFamily::kSetter},  // M1
    {0x00004D32u, 0x0u, ExecutorFamily::kSetter},  // M2
    {0x00004D33u, 0x0u, ExecutorFamily::kSetter},  // M3
    {0x00004D34u, 0x0u, ExecutorFamily::kSetter},  // M4
    {0x00004D35u, 0x0u, ExecutorFamily::kSetter},  // M5
    {0x00004D36u, 0x0u, ExecutorFamily::kSetter},  // M6
    {0x00004D37u, 0x0u, ExecutorFamily::kSetter},  // M7
    {0x00004D38u, 0x0u, ExecutorFamily::kSetter},  // M8
    {0x00004D39u, 0x0u, ExecutorFamily::kSetter},  // M9
    {0x00004D41u, 0x0u, ExecutorFamily::kSetter},  // MA
    {0x00004D42u, 0x0u, ExecutorFamily::kSetter},  // MB
    {0x00004D43u, 0x0u, ExecutorFamily::kSetter},  // MC
    {0x00004D44u, 0x0u, ExecutorFamily::kSetter},  // MD
    {0x00004D47u, 0x0u, ExecutorFamily::kSetter},  // MG
    {0x00004D4Bu, 0x0u, ExecutorFamily::kSetter},  // MK
    {0x00004D4Cu, 0x0u, ExecutorFamily::kSetter},  // ML
    {0x00004D4Fu, 0x0u, ExecutorFamily::kFixedValue},  // MO
    {0x00004D50u, 0x0u, ExecutorFamily::kFixedValue},  // MP
    {0x00004D5Au, 0x0u, ExecutorFamily::kSetter},  // MZ
    {0x00004E30u, 0x0u, ExecutorFamily::kSetter},  // N0
    {0x00004E31u, 0x0u, ExecutorFamily::kSetter},  // N1
    {0x00004E32u, 0x0u, ExecutorFamily::kSetter},  // N2
    {0x00004E33u, 0x0u, ExecutorFamily::kSetter},  // N3
    {0x00004E34u, 0x0u, ExecutorFamily::kSetter},  // N4
    {0x00004E35u, 0x0u, ExecutorFamily::kSetter},  // N5
    {0x00004E36u, 0x0u, ExecutorFamily::kSetter},  // N6
    {0x00004E37u, 0x0u, ExecutorFamily::kSetter},  // N7
    {0x00004E38u, 0x0u, ExecutorFamily::kSetter},  // N8
    {0x00004E39u, 0x0u, ExecutorFamily::kSetter},  // N9
    {0x00004F30u, 0x0u, ExecutorFamily::kSetter},  // O0
    {0x00004F31u, 0x0u, ExecutorFamily::kSetter},  // O1
    {0x00004F32u, 0x0u, ExecutorFamily::kSetter},  // O2
    {0x00004F33u, 0x0u, ExecutorFamily::kSetter},  // O3
    {0x00004F34u, 0x0u, ExecutorFamily::kSetter},  // O4
    {0x00004F35u, 0x0u, ExecutorFamily::kSetter},  // O5
    {0x00004F36u, 0x0u, ExecutorFamily::kSetter},  // O6
    {0x00004F37u, 0x0u, ExecutorFamily::kSetter},  // O7
    {0x00004F38u, 0x0u, ExecutorFamily::kSetter},  // O8
    {0x00004F39u, 0x0u, ExecutorFamily::kSetter},  // O9
    {0x00004F41u, 0x0u, ExecutorFamily::kSetter},  // OA
    {0x00004F42u, 0x0u, ExecutorFamily::kSetter},  // OB
    {0x00004F43u, 0x0u, ExecutorFamily::kSetter},  // OC
    {0x00004F44u, 0x0u, ExecutorFamily::kSetter},  // OD
    {0x00004F45u, 0x0u, ExecutorFamily::kSetter},  // OE
    {0x00004F46u, 0x0u, ExecutorFamily::kFixedValue},  // OF
    {0x00004F47u, 0x0u, ExecutorFamily::kFixedValue},  // OG
    {0x00004F57u, 0x0u, ExecutorFamily::kOtherShare},  // OW
    {0x00005030u, 0x0u, ExecutorFamily::kFixedValue},  // P0
    {0x00005031u, 0x0u, ExecutorFamily::kFixedValue},  // P1
    {0x00005032u, 0x0u, ExecutorFamily::kFixedValue},  // P2
    {0x00005033u, 0x0u, ExecutorFamily::kFixedValue},  // P3
    {0x00005034u, 0x0u, ExecutorFamily::kFixedValue},  // P4
    {0x00005044u, 0x0u, ExecutorFamily::kOtherShare},  // PD
    {0x00005045u, 0x0u, ExecutorFamily::kOtherShare},  // PE
    {0x00005047u, 0x0u, ExecutorFamily::kOtherShare},  // PG
    {0x00005048u, 0x0u, ExecutorFamily::kOtherShare},  // PH
    {0x00005049u, 0x0u, ExecutorFamily::kOtherShare},  // PI
    {0x0000504Au, 0x0u, ExecutorFamily::kOtherShare},  // PJ
    {0x0000504Bu, 0x0u, ExecutorFamily::kOtherShare},  // PK
    {0x0000504Cu, 0x0u, ExecutorFamily::kOtherShare},  // PL
    {0x0000504Du, 0x0u, ExecutorFamily::kOtherShare},  // PM
    {0x0000504Eu, 0x0u, ExecutorFamily::kSetter},  // PN
    {0x0000504Fu, 0x0u, ExecutorFamily::kSetter},  // PO
    {0x00005051u, 0x0u, ExecutorFamily::kSetter},  // PQ
    {0x00005052u, 0x0u, ExecutorFamily::kSetter},  // PR
    {0x00005053u, 0x0u, ExecutorFamily::kSetter},  // PS
    {0x00005057u, 0x0u, ExecutorFamily::kSetter},  // PW
    {0x00005058u, 0x0u, ExecutorFamily::kSetter},  // PX
    {0x00005059u, 0x0u, ExecutorFamily::kSetter},  // PY
    {0x0000505Au, 0x0u, ExecutorFamily::kSetter},  // PZ
    {0x00005146u, 0x0u, ExecutorFamily::kOtherShare},  // QF
    {0x00005231u, 0x0u, ExecutorFamily::kSetter},  // R1
    {0x00005232u, 0x0u, ExecutorFamily::kSetter},  // R2
    {0x00005233u, 0x0u, ExecutorFamily::kSetter},  // R3
    {0x00005234u, 0x0u, ExecutorFamily::kSetter},  // R4
    {0x00005235u, 0x0u, ExecutorFamily::kSetter},  // R5
    {0x00005236u, 0x0u, ExecutorFamily::kSetter},  // R6
    {0x00005237u, 0x0u, ExecutorFamily::kFixedValue},  // R7
    {0x00005238u, 0x0u, ExecutorFamily::kFixedValue},  // R8
    {0x00005239u, 0x0u, ExecutorFamily::kFixedValue},  // R9
    {0x00005241u, 0x0u, ExecutorFamily::kComposite},  // RA
    {0x0000524Du, 0x0u, ExecutorFamily::kFixedValue},  // RM
    {0x0000524Eu, 0x0u, ExecutorFamily::kFixedValue},  // RN
    {0x00005250u, 0x0u, ExecutorFamily::kFixedValue},  // RP
    {0x00005251u, 0x0u, ExecutorFamily::kFixedValue},  // RQ
    {0x00005252u, 0x0u, ExecutorFamily::kSetter},  // RR
    {0x00005253u, 0x0u, ExecutorFamily::kSetter},  // RS
    {0x00005259u, 0x0u, ExecutorFamily::kComposite},  // RY
    {0x0000525Au, 0x0u, ExecutorFamily::kComposite},  // RZ
    {0x00005330u, 0x0u, ExecutorFamily::kOtherShare},  // S0
    {0x00005331u, 0x0u, ExecutorFamily::kOtherShare},  // S1
    {0x00005332u, 0x0u, ExecutorFamily::kOtherShare},  // S2
    {0x00005337u, 0x0u, ExecutorFamily::kOtherShare},  // S7
    {0x00005338u, 0x0u, ExecutorFamily::kOtherShare},  // S8
    {0x0000534Au, 0x0u, ExecutorFamily::kFixedValue},  // SJ
    {0x0000534Bu, 0x0u, ExecutorFamily::kFixedValue},  // SK
    {0x0000534Cu, 0x0u, ExecutorFamily::kFixedValue},  // SL
    {0x0000535Au, 0x0u, ExecutorFamily::kOtherShare},  // SZ
    {0x00005430u, 0x0u, ExecutorFamily::kFixedValue},  // T0
    {0x00005431u, 0x0u, ExecutorFamily::kFixedValue},  // T1
    {0x00005432u, 0x0u, ExecutorFamily::kFixedValue},  // T2
    {0x00005433u, 0x0u, ExecutorFamily::kFixedValue},  // T3
    {0x00005434u, 0x0u, ExecutorFamily::kOtherShare},  // T4
    {0x00005435u, 0x0u, ExecutorFamily::kOtherShare},  // T5
    {0x00005436u, 0x0u, ExecutorFamily::kOtherShare},  // T6
    {0x00005437u, 0x0u, ExecutorFamily::kOtherShare},  // T7
    {0x00005447u, 0x0u, ExecutorFamily::kComposite},  // TG
    {0x00005448u, 0x0u, ExecutorFamily::kComposite},  // TH
    {0x00005449u, 0x0u, ExecutorFamily::kComposite},  // TI
    {0x00005459u, 0x0u, ExecutorFamily::kOtherShare},  // TY
    {0x0000545Au, 0x0u, ExecutorFamily::kOtherShare},  // TZ
    {0x00005632u, 0x0u, ExecutorFamily::kComposite},  // V2
    {0x00005633u, 0x0u, ExecutorFamily::kComposite},  // V3
    {0x00005634u, 0x0u, ExecutorFamily::kComposite},  // V4
    {0x00005641u, 0x0u, ExecutorFamily::kFixedValue},  // VA
    {0x00005642u, 0x0u, ExecutorFamily::kFixedValue},  // VB
    {0x00005643u, 0x0u, ExecutorFamily::kFixedValue},  // VC
    {0x00005644u, 0x0u, ExecutorFamily::kFixedValue},  // VD
    {0x00005645u, 0x0u, ExecutorFamily::kFixedValue},  // VE
    {0x00005646u, 0x0u, ExecutorFamily::kFixedValue},  // VF
    {0x00005647u, 0x0u, ExecutorFamily::kFixedValue},  // VG
    {0x00005648u, 0x0u, ExecutorFamily::kFixedValue},  // VH
    {0x00005659u, 0x0u, ExecutorFamily::kFixedValue},  // VY
    {0x0000565Au, 0x0u, ExecutorFamily::kFixedValue},  // VZ
    {0x00005730u, 0x0u, ExecutorFamily::kOtherShare},  // W0
    {0x00005731u, 0x0u, ExecutorFamily::kFixedValue},  // W1
    {0x00005732u, 0x0u, ExecutorFamily::kFixedValue},  // W2
    {0x00005733u, 0x0u, ExecutorFamily::kFixedValue},  // W3
    {0x00005734u, 0x0u, ExecutorFamily::kOtherShare},  // W4
    {0x00005735u, 0x0u, ExecutorFamily::kOtherShare},  // W5
    {0x00005736u, 0x0u, ExecutorFamily::kOtherShare},  // W6
    {0x00005737u, 0x0u, ExecutorFamily::kOtherShare},  // W7
    {0x00005738u, 0x0u, ExecutorFamily::kOtherShare},  // W8
    {0x00005741u, 0x0u, ExecutorFamily::kOtherShare},  // WA
    {0x00005742u, 0x0u, ExecutorFamily::kOtherShare},  // WB
    {0x00005743u, 0x0u, ExecutorFamily::kOtherShare},  // WC
    {0x00005744u, 0x0u, ExecutorFamily::kOtherShare},  // WD
    {0x00005746u, 0x0u, ExecutorFamily::kOtherShare},  // WF
    {0x00005748u, 0x0u, ExecutorFamily::kFixedValue},  // WH
    {0x00005749u, 0x0u, ExecutorFamily::kFixedValue},  // WI
    {0x00005830u, 0x0u, ExecutorFamily::kFixedValue},  // X0
    {0x00005831u, 0x0u, ExecutorFamily::kFixedValue},  // X1
    {0x00005832u, 0x0u, ExecutorFamily::kFixedValue},  // X2
    {0x00005833u, 0x0u, ExecutorFamily::kFixedValue},  // X3
    {0x00005841u, 0x0u, ExecutorFamily::kFixedValue},  // XA
    {0x00005842u, 0x0u, ExecutorFamily::kFixedValue},  // XB
    {0x00005843u, 0x0u, ExecutorFamily::kFixedValue},  // XC
    {0x00005844u, 0x0u, ExecutorFamily::kFixedValue},  // XD
    {0x00005850u, 0x0u, ExecutorFamily::kOtherShare},  // XP
    {0x00005851u, 0x0u, ExecutorFamily::kOtherShare},  // XQ
    {0x00005852u, 0x0u, ExecutorFamily::kOtherShare},  // XR
    {0x00005853u, 0x0u, ExecutorFamily::kOtherShare},  // XS
    {0x00005854u, 0x0u, ExecutorFamily::kOtherShare},  // XT
    {0x00005855u, 0x0u, ExecutorFamily::kOtherShare},  // XU
    {0x00005856u, 0x0u, ExecutorFamily::kOtherShare},  // XV
    {0x00005857u, 0x0u, ExecutorFamily::kOtherShare},  // XW
    {0x0000585Au, 0x0u, ExecutorFamily::kOtherShare},  // XZ
    {0x00005930u, 0x0u, ExecutorFamily::kOtherShare},  // Y0
    {0x00005931u, 0x0u, ExecutorFamily::kOtherShare},  // Y1
    {0x00005932u, 0x0u, ExecutorFamily::kOtherShare},  // Y2
    {0x00005933u, 0x0u, ExecutorFamily::kOtherShare},  // Y3
    {0x00005934u, 0x0u, ExecutorFamily::kOtherShare},  // Y4
    {0x00005935u, 0x0u, ExecutorFamily::kOtherShare},  // Y5
    {0x00005936u, 0x0u, ExecutorFamily::kOtherShare},  // Y6
    {0x00005937u, 0x0u, ExecutorFamily::kOtherShare},  // Y7
    {0x00005938u, 0x0u, ExecutorFamily::kOtherShare},  // Y8
    {0x00005939u, 0x0u, ExecutorFamily::kOtherShare},  // Y9
    {0x00005941u, 0x0u, ExecutorFamily::kNoExecutor},  // YA_
    {0x00005941u, 0x4u, ExecutorFamily::kNoExecutor},  // YA_1
    {0x00005941u, 0x5u, ExecutorFamily::kNoExecutor},  // YA_2
    {0x00005942u, 0x0u, ExecutorFamily::kNoExecutor},  // YB_
    {0x00005942u, 0x4u, ExecutorFamily::kNoExecutor},  // YB_1
    {0x00005942u, 0x5u, ExecutorFamily::kNoExecutor},  // YB_2
    {0x00005943u, 0x0u, ExecutorFamily::kOtherShare},  // YC
    {0x00005944u, 0x0u, ExecutorFamily::kOtherShare},  // YD
    {0x0000594Cu, 0x0u, ExecutorFamily::kOtherShare},  // YL
    {0x0000594Du, 0x0u, ExecutorFamily::kOtherShare},  // YM
    {0x0000594Eu, 0x0u, ExecutorFamily::kFixedValue},  // YN
    {0x0000594Fu, 0x0u, ExecutorFamily::kFixedValue},  // YO
    {0x00005950u, 0x0u, ExecutorFamily::kFixedValue},  // YP
    {0x00005951u, 0x0u, ExecutorFamily::kFixedValue},  // YQ
    {0x00005952u, 0x0u, ExecutorFamily::kFixedValue},  // YR
    {0x00005953u, 0x0u, ExecutorFamily::kFixedValue},  // YS
    {0x00005954u, 0x0u, ExecutorFamily::kFixedValue},  // YT
    {0x00005955u, 0x0u, ExecutorFamily::kFixedValue},  // YU
    {0x00005957u, 0x0u, ExecutorFamily::kFixedValue},  // YW
    {0x00005958u, 0x0u, ExecutorFamily::kFixedValue},  // YX
    {0x00005959u, 0x0u, ExecutorFamily::kFixedValue},  // YY
    {0x0000595Au, 0x0u, ExecutorFamily::kFixedValue},  // YZ
    {0x00005A32u, 0x0u, ExecutorFamily::kAction},  // Z2
    {0x00005A35u, 0x0u, ExecutorFamily::kOtherShare},  // Z5
    {0x00005A36u, 0x0u, ExecutorFamily::kFixedValue},  // Z6
    {0x0042414Fu, 0x0u, ExecutorFamily::kOtherShare},  // BAO
    {0x00424157u, 0x0u, ExecutorFamily::kFixedValue},  // BAW
    {0x00424158u, 0x0u, ExecutorFamily::kFixedValue},  // BAX
    {0x00424159u, 0x0u, ExecutorFamily::kOtherShare},  // BAY
    {0x0042415Au, 0x0u, ExecutorFamily::kOtherShare},  // BAZ
    {0x00424330u, 0x0u, ExecutorFamily::kComposite},  // BC0
    {0x00424331u, 0x0u, ExecutorFamily::kComposite},  // BC1
    {0x00424332u, 0x0u, ExecutorFamily::kComposite},  // BC2
    {0x00424333u, 0x0u, ExecutorFamily::kComposite},  // BC3
    {0x00424334u, 0x0u, ExecutorFamily::kComposite},  // BC4
    {0x00424335u, 0x0u, ExecutorFamily::kComposite},  // BC5
    {0x00424336u, 0x0u, ExecutorFamily::kComposite},  // BC6
    {0x00424341u, 0x0u, ExecutorFamily::kComposite},  // BCA
    {0x00424342u, 0x0u, ExecutorFamily::kComposite},  // BCB
    {0x00424343u, 0x0u, ExecutorFamily::kFixedValue},  // BCC
    {0x00424344u, 0x0u, ExecutorFamily::kFixedValue},  // BCD
    {0x00424345u, 0x0u, ExecutorFamily::kFixedValue},  // BCE
    {0x00424346u, 0x0u, ExecutorFamily::kFixedValue},  // BCF
    {0x00424347u, 0x0u, ExecutorFamily::kFixedValue},  // BCG
    {0x00424348u, 0x0u, ExecutorFamily::kFixedValue},  // BCH
    {0x00424349u, 0x0u, ExecutorFamily::kOtherShare},  // BCI
    {0x0042434Du, 0x0u, ExecutorFamily::kComposite},  // BCM
    {0x0042434Eu, 0x0u, ExecutorFamily::kOtherShare},  // BCN
    {0x0042434Fu, 0x0u, ExecutorFamily::kFixedValue},  // BCO
    {0x00424350u, 0x0u, ExecutorFamily::kFixedValue},  // BCP
    {0x00424351u, 0x0u, ExecutorFamily::kFixedValue},  // BCQ
    {0x00424352u, 0x0u, ExecutorFamily::kFixedValue},  // BCR
    {0x00424353u, 0x0u, ExecutorFamily::kFixedValue},  // BCS
    {0x00424354u, 0x0u, ExecutorFamily::kFixedValue},  // BCT
    {0x00424355u, 0x0u, ExecutorFamily::kOtherShare},  // BCU
    {0x00424359u, 0x0u, ExecutorFamily::kComposite},  // BCY
    {0x0042435Au, 0x0u, ExecutorFamily::kOtherShare},  // BCZ
    {0x00424630u, 0x0u, ExecutorFamily::kSetter},  // BF0
    {0x00424631u, 0x0u, ExecutorFamily::kSetter},  // BF1
    {0x00424632u, 0x0u, ExecutorFamily::kFixedValue},  // BF2
    {0x00424633u, 0x0u, ExecutorFamily::kFixedValue},  // BF3
    {0x00424634u, 0x0u, ExecutorFamily::kComposite},  // BF4
    {0x00424730u, 0x0u, ExecutorFamily::kFixedValue},  // BG0
    {0x00424731u, 0x0u, ExecutorFamily::kFixedValue},  // BG1
    {0x00424732u, 0x0u, ExecutorFamily::kComposite},  // BG2
    {0x00424845u, 0x0u, ExecutorFamily::kFixedValue},  // BHE
    {0x00424846u, 0x0u, ExecutorFamily::kFixedValue},  // BHF
    {0x00424C30u, 0x0u, ExecutorFamily::kFixedValue},  // BL0
    {0x00424C31u, 0x0u, ExecutorFamily::kFixedValue},  // BL1
    {0x00424C32u, 0x0u, ExecutorFamily::kFixedValue},  // BL2
    {0x00424C41u, 0x0u, ExecutorFamily::kFixedValue},  // BLA
    {0x00424C42u, 0x0u, ExecutorFamily::kComposite},  // BLB
    {0x00424C43u, 0x0u, ExecutorFamily::kFixedValue},  // BLC
    {0x00424C44u, 0x0u, ExecutorFamily::kSetter},  // BLD
    {0x00424C45u, 0x0u, ExecutorFamily::kSetter},  // BLE
    {0x00424C46u, 0x0u, ExecutorFamily::kFixedValue},  // BLF
    {0x00424C47u, 0x0u, ExecutorFamily::kFixedValue},  // BLG
    {0x00424C48u, 0x0u, ExecutorFamily::kFixedValue},  // BLH
    {0x00424C49u, 0x0u, ExecutorFamily::kFixedValue},  // BLI
    {0x00424C4Au, 0x0u, ExecutorFamily::kFixedValue},  // BLJ
    {0x00424C4Bu, 0x0u, ExecutorFamily::kFixedValue},  // BLK
    {0x00425032u, 0x0u, ExecutorFamily::kOtherShare},  // BP2
    {0x0042504Au, 0x0u, ExecutorFamily::kOtherShare},  // BPJ
    {0x00425050u, 0x0u, ExecutorFamily::kOtherShare},  // BPP
    {0x00425241u, 0x0u, ExecutorFamily::kFixedValue},  // BRA
    {0x00425242u, 0x0u, ExecutorFamily::kFixedValue},  // BRB
    {0x00425243u, 0x0u, ExecutorFamily::kAction},  // BRC
    {0x00425244u, 0x0u, ExecutorFamily::kFixedValue},  // BRD
    {0x00425245u, 0x0u, ExecutorFamily::kFixedValue},  // BRE
    {0x00433230u, 0x0u, ExecutorFamily::kOtherShare},  // C20_
    {0x00433230u, 0x3u, ExecutorFamily::kOtherShare},  // C20_0
    {0x00433230u, 0x4u, ExecutorFamily::kOtherShare},  // C20_1
    {0x00433230u, 0x5u, ExecutorFamily::kOtherShare},  // C20_2
    {0x00433230u, 0x6u, ExecutorFamily::kOtherShare},  // C20_3
    {0x00433230u, 0x7u, ExecutorFamily::kOtherShare},  // C20_4
    {0x00433230u, 0x8u, ExecutorFamily::kOtherShare},  // C20_5
    {0x00433230u, 0x9u, ExecutorFamily::kOtherShare},  // C20_6
    {0x00433230u, 0xAu, ExecutorFamily::kOtherShare},  // C20_7
    {0x00433231u, 0x0u, ExecutorFamily::kOtherShare},  // C21_
    {0x00433231u, 0x3u, ExecutorFamily::kOtherShare},  // C21_0
    {0x00433231u, 0x4u, ExecutorFamily::kOtherShare},  // C21_1
    {0x00433231u, 0x5u, ExecutorFamily::kOtherShare},  // C21_2
    {0x00433231u, 0x6u, ExecutorFamily::kOtherShare},  // C21_3
    {0x00433231u, 0x7u, ExecutorFamily::kOtherShare},  // C21_4
    {0x00433231u, 0x8u, ExecutorFamily::kOtherShare},  // C21_5
    {0x00433231u, 0x9u, ExecutorFamily::kOtherShare},  // C21_6
    {0x00433231u, 0xAu, ExecutorFamily::kOtherShare},  // C21_7
    {0x00433231u, 0xBu, ExecutorFamily::kOtherShare},  // C21_8
    {0x00433231u, 0xCu, ExecutorFamily::kOtherShare},  // C21_9
    {0x00433232u, 0x3u, ExecutorFamily::kOtherShare},  // C22_0
    {0x00433232u, 0x4u, ExecutorFamily::kOtherShare},  // C22_1
    {0x00433237u, 0x0u, ExecutorFamily::kOtherShare},  // C27
    {0x00433238u, 0x0u, ExecutorFamily::kOtherShare},  // C28
    {0x00433239u, 0x0u, ExecutorFamily::kOtherShare},  // C29
    {0x00433332u, 0x0u, ExecutorFamily::kOtherShare},  // C32
    {0x00433333u, 0x3u, ExecutorFamily::kOtherShare},  // C33_0
    {0x00433333u, 0x4u, ExecutorFamily::kOtherShare},  // C33_1
    {0x00433335u, 0x0u, ExecutorFamily::kFixedValue},  // C35
    {0x00433336u, 0x0u, ExecutorFamily::kFixedValue},  // C36
    {0x00433337u, 0x0u, ExecutorFamily::kFixedValue},  // C37
    {0x00433338u, 0x0u, ExecutorFamily::kOtherShare},  // C38
    {0x00433339u, 0x0u, ExecutorFamily::kOtherShare},  // C39
    {0x0043434Cu, 0x0u, ExecutorFamily::kComposite},  // CCL
    {0x00443030u, 0x0u, ExecutorFamily::kOtherShare},  // D00
    {0x00443031u, 0x0u, ExecutorFamily::kFixedValue},  // D01
    {0x00443032u, 0x0u, ExecutorFamily::kFixedValue},  // D02
    {0x00443033u, 0x0u, ExecutorFamily::kFixedValue},  // D03
    {0x00443034u, 0x0u, ExecutorFamily::kFixedValue},  // D04
    {0x00443035u, 0x0u, ExecutorFamily::kFixedValue},  // D05
    {0x00443036u, 0x0u, ExecutorFamily::kFixedValue},  // D06
    {0x00443037u, 0x0u, ExecutorFamily::kFixedValue},  // D07
    {0x00443038u, 0x0u, ExecutorFamily::kFixedValue},  // D08
    {0x00443039u, 0x0u, ExecutorFamily::kFixedValue},  // D09
    {0x00443041u, 0x0u, ExecutorFamily::kFixedValue},  // D0A
    {0x00443042u, 0x0u, ExecutorFamily::kFixedValue},  // D0B
    {0x00443043u, 0x0u, ExecutorFamily::kFixedValue},  // D0C
    {0x00443044u, 0x0u, ExecutorFamily::kFixedValue},  // D0D
    {0x00443045u, 0x0u, ExecutorFamily::kFixedValue},  // D0E
    {0x00443046u, 0x0u, ExecutorFamily::kFixedValue},  // D0F
    {0x00443047u, 0x0u, ExecutorFamily::kFixedValue},  // D0G
    {0x00443048u, 0x0u, ExecutorFamily::kFixedValue},  // D0H
    {0x00443049u, 0x0u, ExecutorFamily::kFixedValue},  // D0I
    {0x0044304Au, 0x0u, ExecutorFamily::kFixedValue},  // D0J
    {0x0044304Bu, 0x0u, ExecutorFamily::kFixedValue},  // D0K
    {0x0044304Cu, 0x0u, ExecutorFamily::kFixedValue},  // D0L
    {0x0044304Eu, 0x0u, ExecutorFamily::kFixedValue},  // D0N
    {0x0044304Fu, 0x0u, ExecutorFamily::kFixedValue},  // D0O
    {0x00443050u, 0x0u, ExecutorFamily::kFixedValue},  // D0P
    {0x00443051u, 0x0u, ExecutorFamily::kFixedValue},  // D0Q
    {0x00443052u, 0x0u, ExecutorFamily::kFixedValue},  // D0R
    {0x00443053u, 0x0u, ExecutorFamily::kFixedValue},  // D0S
    {0x00443054u, 0x0u, ExecutorFamily::kFixedValue},  // D0T
    {0x00443055u, 0x0u, ExecutorFamily::kFixedValue},  // D0U
    {0x00443056u, 0x0u, ExecutorFamily::kFixedValue},  // D0V
    {0x00443057u, 0x0u, ExecutorFamily::kFixedValue},  // D0W
    {0x00443058u, 0x0u, ExecutorFamily::kFixedValue},  // D0X
    {0x00443059u, 0x0u, ExecutorFamily::kFixedValue},  // D0Y
    {0x0044305Au, 0x0u, ExecutorFamily::kFixedValue},  // D0Z
    {0x00443156u, 0x0u, ExecutorFamily::kFixedValue},  // D1V
    {0x00443157u, 0x0u, ExecutorFamily::kFixedValue},  // D1W
    {0x00443159u, 0x0u, ExecutorFamily::kOtherShare},  // D1Y
    {0x0044315Au, 0x0u, ExecutorFamily::kOtherShare},  // D1Z
    {0x00443233u, 0x0u, ExecutorFamily::kComposite},  // D23
    {0x00443234u, 0x0u, ExecutorFamily::kOtherShare},  // D24
    {0x00443235u, 0x0u, ExecutorFamily::kComposite},  // D25
    {0x00443236u, 0x0u, ExecutorFamily::kComposite},  // D26
    {0x00443237u, 0x0u, ExecutorFamily::kComposite},  // D27
    {0x00443238u, 0x0u, ExecutorFamily::kComposite},  // D28
    {0x0044324Du, 0x0u, ExecutorFamily::kOtherShare},  // D2M
    {0x0044324Fu, 0x0u, ExecutorFamily::kFixedValue},  // D2O
    {0x00443250u, 0x0u, ExecutorFamily::kFixedValue},  // D2P
    {0x00443251u, 0x0u, ExecutorFamily::kFixedValue},  // D2Q
    {0x00443252u, 0x0u, ExecutorFamily::kFixedValue},  // D2R
    {0x00443253u, 0x0u, ExecutorFamily::kFixedValue},  // D2S
    {0x00443254u, 0x0u, ExecutorFamily::kFixedValue},  // D2T
    {0x00443255u, 0x0u, ExecutorFamily::kFixedValue},  // D2U
    {0x00443256u, 0x0u, ExecutorFamily::kFixedValue},  // D2V
    {0x00443334u, 0x0u, ExecutorFamily::kComposite},  // D34
    {0x00443335u, 0x0u, ExecutorFamily::kComposite},  // D35
    {0x00443336u, 0x0u, ExecutorFamily::kComposite},  // D36
    {0x00443337u, 0x0u, ExecutorFamily::kComposite},  // D37
    {0x00443338u, 0x0u, ExecutorFamily::kComposite},  // D38
    {0x00443339u, 0x0u, ExecutorFamily::kOtherShare},  // D39_
    {0x00443339u, 0x3u, ExecutorFamily::kOtherShare},  // D39_0
    {0x00443339u, 0x4u, ExecutorFamily::kOtherShare},  // D39_1
    {0x00443339u, 0x5u, ExecutorFamily::kOtherShare},  // D39_2
    {0x00443339u, 0x6u, ExecutorFamily::kFixedValue},  // D39_3
    {0x00443339u, 0x7u, ExecutorFamily::kFixedValue},  // D39_4
    {0x00443341u, 0x0u, ExecutorFamily::kOtherShare},  // D3A_
    {0x00443341u, 0x3u, ExecutorFamily::kOtherShare},  // D3A_0
    {0x00443341u, 0x4u, ExecutorFamily::kOtherShare},  // D3A_1
    {0x00443341u, 0x5u, ExecutorFamily::kOtherShare},  // D3A_2
    {0x00443341u, 0x6u, ExecutorFamily::kFixedValue},  // D3A_3
    {0x00443341u, 0x7u, ExecutorFamily::kFixedValue},  // D3A_4
    {0x00443342u, 0x0u, ExecutorFamily::kOtherShare},  // D3B_
    {0x00443342u, 0x3u, ExecutorFamily::kOtherShare},  // D3B_0
    {0x00443342u, 0x4u, ExecutorFamily::kOtherShare},  // D3B_1
    {0x00443342u, 0x5u, ExecutorFamily::kOtherShare},  // D3B_2
    {0x00443342u, 0x6u, ExecutorFamily::kFixedValue},  // D3B_3
    {0x00443342u, 0x7u, ExecutorFamily::kFixedValue},  // D3B_4
    {0x00443343u, 0x0u, ExecutorFamily::kOtherShare},  // D3C
    {0x00443344u, 0x0u, ExecutorFamily::kSetter},  // D3D
    {0x00443345u, 0x0u, ExecutorFamily::kSetter},  // D3E
    {0x00443349u, 0x0u, ExecutorFamily::kFixedValue},  // D3I
    {0x0044334Au, 0x0u, ExecutorFamily::kFixedValue},  // D3J
    {0x00443350u, 0x0u, ExecutorFamily::kComposite},  // D3P
    {0x00443351u, 0x0u, ExecutorFamily::kOtherShare},  // D3Q_
    {0x00443351u, 0x3u, ExecutorFamily::kOtherShare},  // D3Q_0
    {0x00443351u, 0x4u, ExecutorFamily::kOtherShare},  // D3Q_1
    {0x00443351u, 0x5u, ExecutorFamily::kOtherShare},  // D3Q_2
    {0x00443351u, 0x6u, ExecutorFamily::kFixedValue},  // D3Q_3
    {0x00443351u, 0x7u, ExecutorFamily::kFixedValue},  // D3Q_4
    {0x00443352u, 0x0u, ExecutorFamily::kOtherShare},  // D3R
    {0x0044344Bu, 0x0u, ExecutorFamily::kComposite},  // D4K
    {0x0044344Cu, 0x0u, ExecutorFamily::kFixedValue},  // D4L
    {0x0044344Du, 0x0u, ExecutorFamily::kFixedValue},  // D4M
    {0x0044344Eu, 0x0u, ExecutorFamily::kSetter},  // D4N
    {0x0044344Fu, 0x0u, ExecutorFamily::kSetter},  // D4O
    {0x00443450u, 0x0u, ExecutorFamily::kFixedValue},  // D4P
    {0x00443451u, 0x0u, ExecutorFamily::kFixedValue},  // D4Q
    {0x00443452u, 0x0u, ExecutorFamily::kComposite},  // D4R
    {0x00443453u, 0x0u, ExecutorFamily::kSetter},  // D4S
    {0x00443454u, 0x0u, ExecutorFamily::kSetter},  // D4T
    {0x00443546u, 0x0u, ExecutorFamily::kFixedValue},  // D5F
    {0x00443547u, 0x0u, ExecutorFamily::kFixedValue},  // D5G
    {0x00443548u, 0x0u, ExecutorFamily::kComposite},  // D5H
    {0x00443549u, 0x0u, ExecutorFamily::kSetter},  // D5I
    {0x0044354Au, 0x0u, ExecutorFamily::kSetter},  // D5J
    {0x0044354Bu, 0x0u, ExecutorFamily::kFixedValue},  // D5K
    {0x0044354Cu, 0x0u, ExecutorFamily::kFixedValue},  // D5L
    {0x0044354Du, 0x0u, ExecutorFamily::kComposite},  // D5M
    {0x0044354Eu, 0x0u, ExecutorFamily::kSetter},  // D5N
    {0x0044354Fu, 0x0u, ExecutorFamily::kSetter},  // D5O
    {0x00443550u, 0x0u, ExecutorFamily::kFixedValue},  // D5P
    {0x00443551u, 0x0u, ExecutorFamily::kFixedValue},  // D5Q
    {0x00443552u, 0x0u, ExecutorFamily::kComposite},  // D5R
    {0x00443553u, 0x0u, ExecutorFamily::kSetter},  // D5S
    {0x00443554u, 0x0u, ExecutorFamily::kSetter},  // D5T
    {0x00443641u, 0x0u, ExecutorFamily::kFixedValue},  // D6A
    {0x00443642u, 0x0u, ExecutorFamily::kFixedValue},  // D6B
    {0x00443643u, 0x0u, ExecutorFamily::kComposite},  // D6C
    {0x00443644u, 0x0u, ExecutorFamily::kSetter},  // D6D
    {0x00443645u, 0x0u, ExecutorFamily::kSetter},  // D6E
    {0x00443647u, 0x0u, ExecutorFamily::kSetter},  // D6G
    {0x00443648u, 0x0u, ExecutorFamily::kSetter},  // D6H
    {0x00443649u, 0x0u, ExecutorFamily::kSetter},  // D6I
    {0x0044364Au, 0x0u, ExecutorFamily::kSetter},  // D6J
    {0x0044364Bu, 0x0u, ExecutorFamily::kSetter},  // D6K
    {0x0044364Cu, 0x0u, ExecutorFamily::kSetter},  // D6L
    {0x0044364Du, 0x0u, ExecutorFamily::kFixedValue},  // D6M
    {0x0044364Eu, 0x0u, ExecutorFamily::kFixedValue},  // D6N
    {0x0044364Fu, 0x0u, ExecutorFamily::kComposite},  // D6O
    {0x00443650u, 0x0u, ExecutorFamily::kSetter},  // D6P
    {0x00443651u, 0x0u, ExecutorFamily::kSetter},  // D6Q
    {0x00443749u, 0x0u, ExecutorFamily::kComposite},  // D7I
    {0x00443757u, 0x0u, ExecutorFamily::kFixedValue},  // D7W
    {0x00443758u, 0x0u, ExecutorFamily::kFixedValue},  // D7X
    {0x00443759u, 0x0u, ExecutorFamily::kSetter},  // D7Y
    {0x0044375Au, 0x0u, ExecutorFamily::kSetter},  // D7Z
    {0x00443830u, 0x0u, ExecutorFamily::kOtherShare},  // D80
    {0x00443831u, 0x0u, ExecutorFamily::kOtherShare},  // D81
    {0x00443832u, 0x0u, ExecutorFamily::kSetter},  // D82
    {0x00443848u, 0x0u, ExecutorFamily::kFixedValue},  // D8H
    {0x00443849u, 0x0u, ExecutorFamily::kFixedValue},  // D8I
    {0x00443930u, 0x0u, ExecutorFamily::kOtherShare},  // D90
    {0x00443931u, 0x0u, ExecutorFamily::kOtherShare},  // D91
    {0x00443932u, 0x0u, ExecutorFamily::kOtherShare},  // D92
    {0x00444131u, 0x0u, ExecutorFamily::kFixedValue},  // DA1
    {0x00444132u, 0x0u, ExecutorFamily::kFixedValue},  // DA2
    {0x00444133u, 0x0u, ExecutorFamily::kFixedValue},  // DA3
    {0x00444134u, 0x0u, ExecutorFamily::kFixedValue},  // DA4
    {0x00444135u, 0x0u, ExecutorFamily::kFixedValue},  // DA5
    {0x00444136u, 0x0u, ExecutorFamily::kFixedValue},  // DA6
    {0x00444137u, 0x0u, ExecutorFamily::kFixedValue},  // DA7
    {0x00444138u, 0x0u, ExecutorFamily::kFixedValue},  // DA8
    {0x00444139u, 0x0u, ExecutorFamily::kFixedValue},  // DA9
    {0x00444141u, 0x0u, ExecutorFamily::kFixedValue},  // DAA
    {0x00444142u, 0x0u, ExecutorFamily::kFixedValue},  // DAB
    {0x00444143u, 0x0u, ExecutorFamily::kFixedValue},  // DAC
    {0x00444144u, 0x0u, ExecutorFamily::kFixedValue},  // DAD
    {0x00444145u, 0x0u, ExecutorFamily::kFixedValue},  // DAE
    {0x00444146u, 0x0u, ExecutorFamily::kFixedValue},  // DAF
    {0x00444147u, 0x0u, ExecutorFamily::kFixedValue},  // DAG
    {0x00444148u, 0x0u, ExecutorFamily::kFixedValue},  // DAH
    {0x00444149u, 0x0u, ExecutorFamily::kFixedValue},  // DAI
    {0x0044414Au, 0x0u, ExecutorFamily::kFixedValue},  // DAJ
    {0x0044414Bu, 0x0u, ExecutorFamily::kFixedValue},  // DAK
    {0x0044414Cu, 0x0u, ExecutorFamily::kFixedValue},  // DAL
    {0x0044414Du, 0x0u, ExecutorFamily::kFixedValue},  // DAM
    {0x0044414Eu, 0x0u, ExecutorFamily::kFixedValue},  // DAN
    {0x0044414Fu, 0x0u, ExecutorFamily::kFixedValue},  // DAO
    {0x00444150u, 0x0u, ExecutorFamily::kFixedValue},  // DAP
    {0x00444151u, 0x0u, ExecutorFamily::kFixedValue},  // DAQ
    {0x00444152u, 0x0u, ExecutorFamily::kFixedValue},  // DAR
    {0x00444153u, 0x0u, ExecutorFamily::kFixedValue},  // DAS
    {0x00444154u, 0x0u, ExecutorFamily::kFixedValue},  // DAT
    {0x00444155u, 0x0u, ExecutorFamily::kFixedValue},  // DAU
    {0x00444156u, 0x0u, ExecutorFamily::kFixedValue},  // DAV
    {0x00444231u, 0x0u, ExecutorFamily::kFixedValue},  // DB1
    {0x00444232u, 0x0u, ExecutorFamily::kFixedValue},  // DB2
    {0x00444233u, 0x0u, ExecutorFamily::kFixedValue},  // DB3
    {0x00444234u, 0x0u, ExecutorFamily::kFixedValue},  // DB4
    {0x00444235u, 0x0u, ExecutorFamily::kFixedValue},  // DB5
    {0x00444236u, 0x0u, ExecutorFamily::kFixedValue},  // DB6
    {0x00444237u, 0x0u, ExecutorFamily::kFixedValue},  // DB7
    {0x00444238u, 0x0u, ExecutorFamily::kFixedValue},  // DB8
    {0x00444239u, 0x0u, ExecutorFamily::kFixedValue},  // DB9
    {0x00444241u, 0x0u, ExecutorFamily::kFixedValue},  // DBA
    {0x00444242u, 0x0u, ExecutorFamily::kFixedValue},  // DBB
    {0x00444243u, 0x0u, ExecutorFamily::kFixedValue},  // DBC
    {0x00444244u, 0x0u, ExecutorFamily::kFixedValue},  // DBD
    {0x00444245u, 0x0u, ExecutorFamily::kFixedValue},  // DBE
    {0x00444246u, 0x0u, ExecutorFamily::kFixedValue},  // DBF
    {0x00444247u, 0x0u, ExecutorFamily::kFixedValue},  // DBG
    {0x00444248u, 0x0u, ExecutorFamily::kFixedValue},  // DBH
    {0x00444249u, 0x0u, ExecutorFamily::kFixedValue},  // DBI
    {0x0044424Au, 0x0u, ExecutorFamily::kFixedValue},  // DBJ
    {0x0044424Bu, 0x0u, ExecutorFamily::kFixedValue},  // DBK
    {0x0044424Cu, 0x0u, ExecutorFamily::kFixedValue},  // DBL
    {0x0044424Du, 0x0u, ExecutorFamily::kFixedValue},  // DBM
    {0x0044424Eu, 0x0u, ExecutorFamily::kFixedValue},  // DBN
    {0x0044424Fu, 0x0u, ExecutorFamily::kFixedValue},  // DBO
    {0x00444250u, 0x0u, ExecutorFamily::kFixedValue},  // DBP
    {0x00444251u, 0x0u, ExecutorFamily::kFixedValue},  // DBQ
    {0x00444252u, 0x0u, ExecutorFamily::kFixedValue},  // DBR
    {0x00444253u, 0x0u, ExecutorFamily::kFixedValue},  // DBS
    {0x00444254u, 0x0u, ExecutorFamily::kFixedValue},  // DBT
    {0x00444255u, 0x0u, ExecutorFamily::kFixedValue},  // DBU
    {0x00444256u, 0x0u, ExecutorFamily::kFixedValue},  // DBV
    {0x00444330u, 0x0u, ExecutorFamily::kSetter},  // DC0
    {0x00444331u, 0x0u, ExecutorFamily::kOtherShare},  // DC1
    {0x00444332u, 0x0u, ExecutorFamily::kOtherShare},  // DC2
    {0x00444333u, 0x0u, ExecutorFamily::kOtherShare},  // DC3
    {0x00444334u, 0x0u, ExecutorFamily::kOtherShare},  // DC4
    {0x00444335u, 0x0u, ExecutorFamily::kOtherShare},  // DC5
    {0x00444336u, 0x0u, ExecutorFamily::kOtherShare},  // DC6
    {0x00444337u, 0x0u, ExecutorFamily::kOtherShare},  // DC7
    {0x00444338u, 0x0u, ExecutorFamily::kOtherShare},  // DC8
    {0x00444339u, 0x0u, ExecutorFamily::kOtherShare},  // DC9
    {0x00444341u, 0x0u, ExecutorFamily::kOtherShare},  // DCA
    {0x00444342u, 0x0u, ExecutorFamily::kOtherShare},  // DCB
    {0x00444343u, 0x0u, ExecutorFamily::kOtherShare},  // DCC
    {0x00444344u, 0x0u, ExecutorFamily::kOtherShare},  // DCD
    {0x00444345u, 0x0u, ExecutorFamily::kOtherShare},  // DCE
    {0x00444346u, 0x0u, ExecutorFamily::kOtherShare},  // DCF
    {0x00444347u, 0x0u, ExecutorFamily::kOtherShare},  // DCG
    {0x00444348u, 0x0u, ExecutorFamily::kOtherShare},  // DCH
    {0x00444349u, 0x0u, ExecutorFamily::kOtherShare},  // DCI
    {0x0044434Au, 0x0u, ExecutorFamily::kOtherShare},  // DCJ
    {0x0044434Bu, 0x0u, ExecutorFamily::kOtherShare},  // DCK
    {0x0044434Cu, 0x0u, ExecutorFamily::kOtherShare},  // DCL
    {0x0044434Du, 0x0u, ExecutorFamily::kOtherShare},  // DCM
    {0x0044434Eu, 0x0u, ExecutorFamily::kOtherShare},  // DCN
    {0x0044434Fu, 0x0u, ExecutorFamily::kOtherShare},  // DCO
    {0x00444350u, 0x0u, ExecutorFamily::kOtherShare},  // DCP
    {0x00444351u, 0x0u, ExecutorFamily::kOtherShare},  // DCQ
    {0x00444352u, 0x0u, ExecutorFamily::kOtherShare},  // DCR
    {0x00444353u, 0x0u, ExecutorFamily::kOtherShare},  // DCS
    {0x00444354u, 0x0u, ExecutorFamily::kOtherShare},  // DCT
    {0x00444355u, 0x0u, ExecutorFamily::kOtherShare},  // DCU
    {0x00444356u, 0x0u, ExecutorFamily::kOtherShare},  // DCV
    {0x00444442u, 0x0u, ExecutorFamily::kComposite},  // DDB
    {0x00444443u, 0x0u, ExecutorFamily::kComposite},  // DDC
    {0x00444444u, 0x0u, ExecutorFamily::kComposite},  // DDD
    {0x00444445u, 0x0u, ExecutorFamily::kComposite},  // DDE
    {0x00444446u, 0x0u, ExecutorFamily::kComposite},  // DDF
    {0x00444447u, 0x0u, ExecutorFamily::kFixedValue},  // DDG
    {0x00444448u, 0x0u, ExecutorFamily::kFixedValue},  // DDH
    {0x00444449u, 0x0u, ExecutorFamily::kFixedValue},  // DDI
    {0x0044444Au, 0x0u, ExecutorFamily::kFixedValue},  // DDJ
    {0x0044444Bu, 0x0u, ExecutorFamily::kFixedValue},  // DDK
    {0x0044444Cu, 0x0u, ExecutorFamily::kFixedValue},  // DDL
    {0x0044444Du, 0x0u, ExecutorFamily::kFixedValue},  // DDM
    {0x0044444Eu, 0x0u, ExecutorFamily::kFixedValue},  // DDN
    {0x0044445Au, 0x0u, ExecutorFamily::kFixedValue},  // DDZ
    {0x00444534u, 0x33u, ExecutorFamily::kComposite},  // DE4_00
    {0x00444534u, 0x34u, ExecutorFamily::kComposite},  // DE4_01
    {0x00444534u, 0x43u, ExecutorFamily::kComposite},  // DE4_10
    {0x00444534u, 0x44u, ExecutorFamily::kComposite},  // DE4_11
    {0x00444534u, 0x53u, ExecutorFamily::kComposite},  // DE4_20
    {0x00444534u, 0x54u, ExecutorFamily::kComposite},  // DE4_21
    {0x00444534u, 0x63u, ExecutorFamily::kComposite},  // DE4_30
    {0x00444534u, 0x64u, ExecutorFamily::kComposite},  // DE4_31
    {0x00444534u, 0x73u, ExecutorFamily::kComposite},  // DE4_40
    {0x00444534u, 0x74u, ExecutorFamily::kComposite},  // DE4_41
    {0x00444534u, 0x83u, ExecutorFamily::kComposite},  // DE4_50
    {0x00444534u, 0x84u, ExecutorFamily::kComposite},  // DE4_51
    {0x00444534u, 0x93u, ExecutorFamily::kComposite},  // DE4_60
    {0x00444534u, 0x94u, ExecutorFamily::kComposite},  // DE4_61
    {0x00444534u, 0xA3u, ExecutorFamily::kComposite},  // DE4_70
    {0x00444534u, 0xA4u, ExecutorFamily::kComposite},  // DE4_71
    {0x00444534u, 0xB3u, ExecutorFamily::kComposite},  // DE4_80
    {0x00444534u, 0xB4u, ExecutorFamily::kComposite},  // DE4_81
    {0x00444535u, 0x0u, ExecutorFamily::kComposite},  // DE5
    {0x00444537u, 0x0u, ExecutorFamily::kComposite},  // DE7
    {0x00444539u, 0x0u, ExecutorFamily::kFixedValue},  // DE9_
    {0x00444539u, 0x3u, ExecutorFamily::kFixedValue},  // DE9_0
    {0x00444539u, 0x4u, ExecutorFamily::kFixedValue},  // DE9_1
    {0x00444539u, 0x5u, ExecutorFamily::kFixedValue},  // DE9_2
    {0x00444539u, 0x6u, ExecutorFamily::kFixedValue},  // DE9_3
    {0x00444539u, 0x7u, ExecutorFamily::kFixedValue},  // DE9_4
    {0x00444541u, 0x0u, ExecutorFamily::kFixedValue},  // DEA
    {0x00444542u, 0x0u, ExecutorFamily::kFixedValue},  // DEB
    {0x00444543u, 0x0u, ExecutorFamily::kFixedValue},  // DEC
    {0x00444544u, 0x0u, ExecutorFamily::kComposite},  // DED
    {0x00444630u, 0x0u, ExecutorFamily::kComposite},  // DF0
    {0x00444637u, 0x0u, ExecutorFamily::kOtherShare},  // DF7
    {0x00444638u, 0x3u, ExecutorFamily::kFixedValue},  // DF8_0
    {0x00444638u, 0x4u, ExecutorFamily::kFixedValue},  // DF8_1
    {0x00444638u, 0x5u, ExecutorFamily::kFixedValue},  // DF8_2
    {0x00444638u, 0x6u, ExecutorFamily::kFixedValue},  // DF8_3
    {0x00444638u, 0x7u, ExecutorFamily::kOtherShare},  // DF8_4
    {0x00444641u, 0x3u, ExecutorFamily::kFixedValue},  // DFA_0
    {0x00444641u, 0x4u, ExecutorFamily::kFixedValue},  // DFA_1
    {0x00444642u, 0x33u, ExecutorFamily::kOtherShare},  // DFB_00
    {0x00444642u, 0x34u, ExecutorFamily::kOtherShare},  // DFB_01
    {0x00444642u, 0x43u, ExecutorFamily::kOtherShare},  // DFB_10
    {0x00444642u, 0x44u, ExecutorFamily::kOtherShare},  // DFB_11
    {0x00444642u, 0x53u, ExecutorFamily::kOtherShare},  // DFB_20
    {0x00444642u, 0x54u, ExecutorFamily::kOtherShare},  // DFB_21
    {0x00444644u, 0x0u, ExecutorFamily::kOtherShare},  // DFD
    {0x00444732u, 0x0u, ExecutorFamily::kComposite},  // DG2
    {0x00444733u, 0x0u, ExecutorFamily::kFixedValue},  // DG3
    {0x00444734u, 0x0u, ExecutorFamily::kFixedValue},  // DG4
    {0x00444735u, 0x0u, ExecutorFamily::kSetter},  // DG5
    {0x00444736u, 0x0u, ExecutorFamily::kSetter},  // DG6
    {0x00444737u, 0x0u, ExecutorFamily::kComposite},  // DG7
    {0x00444738u, 0x0u, ExecutorFamily::kFixedValue},  // DG8
    {0x00444739u, 0x0u, ExecutorFamily::kFixedValue},  // DG9
    {0x00444741u, 0x0u, ExecutorFamily::kSetter},  // DGA
    {0x00444742u, 0x0u, ExecutorFamily::kSetter},  // DGB
    {0x00444743u, 0x0u, ExecutorFamily::kOtherShare},  // DGC
    {0x00444744u, 0x0u, ExecutorFamily::kOtherShare},  // DGD
    {0x00444745u, 0x0u, ExecutorFamily::kOtherShare},  // DGE
    {0x00444746u, 0x0u, ExecutorFamily::kOtherShare},  // DGF
    {0x00444753u, 0x0u, ExecutorFamily::kComposite},  // DGS
    {0x00444754u, 0x0u, ExecutorFamily::kFixedValue},  // DGT
    {0x00444755u, 0x0u, ExecutorFamily::kFixedValue},  // DGU
    {0x00444756u, 0x0u, ExecutorFamily::kSetter},  // DGV
    {0x00444757u, 0x0u, ExecutorFamily::kSetter},  // DGW
    {0x00444850u, 0x0u, ExecutorFamily::kFixedValue},  // DHP
    {0x00444851u, 0x0u, ExecutorFamily::kFixedValue},  // DHQ
    {0x00444858u, 0x0u, ExecutorFamily::kOtherShare},  // DHX
    {0x00444859u, 0x0u, ExecutorFamily::kOtherShare},  // DHY
    {0x00444A31u, 0x0u, ExecutorFamily::kComposite},  // DJ1
    {0x00444A32u, 0x0u, ExecutorFamily::kFixedValue},  // DJ2
    {0x00444A33u, 0x0u, ExecutorFamily::kFixedValue},  // DJ3
    {0x00444A34u, 0x0u, ExecutorFamily::kComposite},  // DJ4
    {0x00444A35u, 0x0u, ExecutorFamily::kFixedValue},  // DJ5
    {0x00444A36u, 0x0u, ExecutorFamily::kFixedValue},  // DJ6
    {0x00444A37u, 0x0u, ExecutorFamily::kComposite},  // DJ7
    {0x00444A38u, 0x0u, ExecutorFamily::kFixedValue},  // DJ8
    {0x00444A39u, 0x0u, ExecutorFamily::kFixedValue},  // DJ9
    {0x00444A41u, 0x0u, ExecutorFamily::kComposite},  // DJA
    {0x00444A42u, 0x0u, ExecutorFamily::kFixedValue},  // DJB
    {0x00444A43u, 0x0u, ExecutorFamily::kFixedValue},  // DJC
    {0x00444A44u, 0x0u, ExecutorFamily::kComposite},  // DJD
    {0x00444A45u, 0x0u, ExecutorFamily::kFixedValue},  // DJE
    {0x00444A46u, 0x0u, ExecutorFamily::kFixedValue},  // DJF
    {0x00444A47u, 0x0u, ExecutorFamily::kComposite},  // DJG
    {0x00444A48u, 0x0u, ExecutorFamily::kFixedValue},  // DJH
    {0x00444A49u, 0x0u, ExecutorFamily::kFixedValue},  // DJI
    {0x00444A4Au, 0x0u, ExecutorFamily::kSetter},  // DJJ
    {0x00444A4Bu, 0x0u, ExecutorFamily::kSetter},  // DJK
    {0x00444A4Cu, 0x0u, ExecutorFamily::kSetter},  // DJL
    {0x00444A4Du, 0x0u, ExecutorFamily::kSetter},  // DJM
    {0x00444A4Eu, 0x0u, ExecutorFamily::kSetter},  // DJN
    {0x00444A4Fu, 0x0u, ExecutorFamily::kSetter},  // DJO
    {0x00444A50u, 0x0u, ExecutorFamily::kSetter},  // DJP
    {0x00444A51u, 0x0u, ExecutorFamily::kSetter},  // DJQ
    {0x00444A52u, 0x0u, ExecutorFamily::kSetter},  // DJR
    {0x00444A53u, 0x0u, ExecutorFamily::kSetter},  // DJS
    {0x00444A54u, 0x0u, ExecutorFamily::kSetter},  // DJT
    {0x00444A55u, 0x0u, ExecutorFamily::kSetter},  // DJU
    {0x00444A56u, 0x0u, ExecutorFamily::kComposite},  // DJV
    {0x00444A57u, 0x0u, ExecutorFamily::kFixedValue},  // DJW
    {0x00444A58u, 0x0u, ExecutorFamily::kFixedValue},  // DJX
    {0x00444A59u, 0x0u, ExecutorFamily::kSetter},  // DJY
    {0x00444A5Au, 0x0u, ExecutorFamily::kSetter},  // DJZ
    {0x00444B45u, 0x0u, ExecutorFamily::kComposite},  // DKE
    {0x00444B46u, 0x0u, ExecutorFamily::kFixedValue},  // DKF
    {0x00444B47u, 0x0u, ExecutorFamily::kFixedValue},  // DKG
    {0x00444B48u, 0x0u, ExecutorFamily::kFixedValue},  // DKH
    {0x00444B49u, 0x0u, ExecutorFamily::kFixedValue},  // DKI
    {0x00444B4Au, 0x0u, ExecutorFamily::kOtherShare},  // DKJ
    {0x00444B4Bu, 0x0u, ExecutorFamily::kComposite},  // DKK
    {0x00444B4Cu, 0x0u, ExecutorFamily::kFixedValue},  // DKL
    {0x00444B4Du, 0x0u, ExecutorFamily::kFixedValue},  // DKM
    {0x00444B4Eu, 0x0u, ExecutorFamily::kComposite},  // DKN
    {0x00444B4Fu, 0x0u, ExecutorFamily::kFixedValue},  // DKO
    {0x00444B50u, 0x0u, ExecutorFamily::kFixedValue},  // DKP
    {0x00444B51u, 0x0u, ExecutorFamily::kSetter},  // DKQ
    {0x00444B52u, 0x0u, ExecutorFamily::kSetter},  // DKR
    {0x00444B53u, 0x0u, ExecutorFamily::kSetter},  // DKS
    {0x00444B54u, 0x0u, ExecutorFamily::kSetter},  // DKT
    {0x00444C35u, 0x0u, ExecutorFamily::kFixedValue},  // DL5_
    {0x00444C35u, 0x3u, ExecutorFamily::kFixedValue},  // DL5_0
    {0x00444C35u, 0x4u, ExecutorFamily::kFixedValue},  // DL5_1
    {0x00444C36u, 0x0u, ExecutorFamily::kFixedValue},  // DL6
    {0x00444C37u, 0x0u, ExecutorFamily::kFixedValue},  // DL7
    {0x00444C41u, 0x3u, ExecutorFamily::kFixedValue},  // DLA_0
    {0x00444C41u, 0x4u, ExecutorFamily::kFixedValue},  // DLA_1
    {0x00444C41u, 0x5u, ExecutorFamily::kFixedValue},  // DLA_2
    {0x00444C42u, 0x3u, ExecutorFamily::kFixedValue},  // DLB_0
    {0x00444C42u, 0x4u, ExecutorFamily::kFixedValue},  // DLB_1
    {0x00444C42u, 0x5u, ExecutorFamily::kFixedValue},  // DLB_2
    {0x00444C43u, 0x3u, ExecutorFamily::kFixedValue},  // DLC_0
    {0x00444C43u, 0x4u, ExecutorFamily::kFixedValue},  // DLC_1
    {0x00444C43u, 0x5u, ExecutorFamily::kFixedValue},  // DLC_2
    {0x00444C44u, 0x3u, ExecutorFamily::kFixedValue},  // DLD_0
    {0x00444C44u, 0x4u, ExecutorFamily::kFixedValue},  // DLD_1
    {0x00444C44u, 0x5u, ExecutorFamily::kFixedValue},  // DLD_2
    {0x00444C45u, 0x0u, ExecutorFamily::kFixedValue},  // DLE
    {0x00444C46u, 0x0u, ExecutorFamily::kFixedValue},  // DLF
    {0x00444C4Bu, 0x0u, ExecutorFamily::kFixedValue},  // DLK
    {0x00444C4Cu, 0x0u, ExecutorFamily::kFixedValue},  // DLL
    {0x00444C4Du, 0x0u, ExecutorFamily::kSetter},  // DLM
    {0x00444C4Eu, 0x0u, ExecutorFamily::kSetter},  // DLN
    {0x00444C53u, 0x0u, ExecutorFamily::kSetter},  // DLS
    {0x00444C54u, 0x3u, ExecutorFamily::kFixedValue},  // DLT_0
    {0x00444C54u, 0x4u, ExecutorFamily::kFixedValue},  // DLT_1
    {0x00444C54u, 0x5u, ExecutorFamily::kFixedValue},  // DLT_2
    {0x00444C54u, 0x6u, ExecutorFamily::kFixedValue},  // DLT_3
    {0x00444C54u, 0x7u, ExecutorFamily::kFixedValue},  // DLT_4
    {0x00444C58u, 0x0u, ExecutorFamily::kFixedValue},  // DLX
    {0x00444C59u, 0x34u, ExecutorFamily::kFixedValue},  // DLY_01
    {0x00444C59u, 0x35u, ExecutorFamily::kFixedValue},  // DLY_02
    {0x00444C59u, 0x36u, ExecutorFamily::kFixedValue},  // DLY_03
    {0x00444C59u, 0x37u, ExecutorFamily::kFixedValue},  // DLY_04
    {0x00444C59u, 0x38u, ExecutorFamily::kFixedValue},  // DLY_05
    {0x00444C59u, 0x39u, ExecutorFamily::kFixedValue},  // DLY_06
    {0x00444C59u, 0x3Au, ExecutorFamily::kFixedValue},  // DLY_07
    {0x00444C59u, 0x3Bu, ExecutorFamily::kFixedValue},  // DLY_08
    {0x00444C59u, 0x3Cu, ExecutorFamily::kFixedValue},  // DLY_09
    {0x00444C59u, 0x43u, ExecutorFamily::kFixedValue},  // DLY_10
    {0x00444C59u, 0x44u, ExecutorFamily::kFixedValue},  // DLY_11
    {0x00444C59u, 0x45u, ExecutorFamily::kFixedValue},  // DLY_12
    {0x00444C59u, 0x46u, ExecutorFamily::kFixedValue},  // DLY_13
    {0x00444C59u, 0x47u, ExecutorFamily::kFixedValue},  // DLY_14
    {0x00444C59u, 0x48u, ExecutorFamily::kFixedValue},  // DLY_15
    {0x00444C59u, 0x49u, ExecutorFamily::kFixedValue},  // DLY_16
    {0x00444C5Au, 0x34u, ExecutorFamily::kFixedValue},  // DLZ_01
    {0x00444C5Au, 0x35u, ExecutorFamily::kFixedValue},  // DLZ_02
    {0x00444C5Au, 0x36u, ExecutorFamily::kFixedValue},  // DLZ_03
    {0x00444C5Au, 0x37u, ExecutorFamily::kFixedValue},  // DLZ_04
    {0x00444C5Au, 0x38u, ExecutorFamily::kFixedValue},  // DLZ_05
    {0x00444C5Au, 0x39u, ExecutorFamily::kFixedValue},  // DLZ_06
    {0x00444C5Au, 0x3Au, ExecutorFamily::kFixedValue},  // DLZ_07
    {0x00444C5Au, 0x3Bu, ExecutorFamily::kFixedValue},  // DLZ_08
    {0x00444C5Au, 0x3Cu, ExecutorFamily::kFixedValue},  // DLZ_09
    {0x00444C5Au, 0x43u, ExecutorFamily::kFixedValue},  // DLZ_10
    {0x00444C5Au, 0x44u, ExecutorFamily::kFixedValue},  // DLZ_11
    {0x00444C5Au, 0x45u, ExecutorFamily::kFixedValue},  // DLZ_12
    {0x00444C5Au, 0x46u, ExecutorFamily::kFixedValue},  // DLZ_13
    {0x00444C5Au, 0x47u, ExecutorFamily::kFixedValue},  // DLZ_14
    {0x00444C5Au, 0x48u, ExecutorFamily::kFixedValue},  // DLZ_15
    {0x00444C5Au, 0x49u, ExecutorFamily::kFixedValue},  // DLZ_16
    {0x00444D30u, 0x0u, ExecutorFamily::kFixedValue},  // DM0
    {0x00444D31u, 0x0u, ExecutorFamily::kFixedValue},  // DM1
    {0x00444D32u, 0x0u, ExecutorFamily::kFixedValue},  // DM2
    {0x00444D33u, 0x0u, ExecutorFamily::kFixedValue},  // DM3
    {0x00444D41u, 0x0u, ExecutorFamily::kOtherShare},  // DMA
    {0x00444D42u, 0x0u, ExecutorFamily::kOtherShare},  // DMB
    {0x00444D43u, 0x0u, ExecutorFamily::kOtherShare},  // DMC
    {0x00444D44u, 0x0u, ExecutorFamily::kOtherShare},  // DMD
    {0x00444D45u, 0x0u, ExecutorFamily::kOtherShare},  // DME
    {0x00444D46u, 0x0u, ExecutorFamily::kOtherShare},  // DMF
    {0x00444D47u, 0x0u, ExecutorFamily::kFixedValue},  // DMG
    {0x00444D48u, 0x0u, ExecutorFamily::kFixedValue},  // DMH
    {0x00444D49u, 0x0u, ExecutorFamily::kFixedValue},  // DMI
    {0x00444D50u, 0x33u, ExecutorFamily::kFixedValue},  // DMP_00
    {0x00444D50u, 0x34u, ExecutorFamily::kFixedValue},  // DMP_01
    {0x00444D50u, 0x35u, ExecutorFamily::kFixedValue},  // DMP_02
    {0x00444D50u, 0x36u, ExecutorFamily::kFixedValue},  // DMP_03
    {0x00444D50u, 0x43u, ExecutorFamily::kFixedValue},  // DMP_10
    {0x00444D50u, 0x44u, ExecutorFamily::kFixedValue},  // DMP_11
    {0x00444D50u, 0x45u, ExecutorFamily::kFixedValue},  // DMP_12
    {0x00444D50u, 0x46u, ExecutorFamily::kFixedValue},  // DMP_13
    {0x00444D50u, 0x53u, ExecutorFamily::kFixedValue},  // DMP_20
    {0x00444D50u, 0x54u, ExecutorFamily::kFixedValue},  // DMP_21
    {0x00444D50u, 0x55u, ExecutorFamily::kFixedValue},  // DMP_22
    {0x00444D50u, 0x56u, ExecutorFamily::kFixedValue},  // DMP_23
    {0x00444D51u, 0x3u, ExecutorFamily::kFixedValue},  // DMQ_0
    {0x00444D51u, 0x4u, ExecutorFamily::kFixedValue},  // DMQ_1
    {0x00444D51u, 0x5u, ExecutorFamily::kFixedValue},  // DMQ_2
    {0x00444D52u, 0x0u, ExecutorFamily::kFixedValue},  // DMR
    {0x00444D53u, 0x0u, ExecutorFamily::kFixedValue},  // DMS
    {0x00444D54u, 0x0u, ExecutorFamily::kFixedValue},  // DMT
    {0x00444D55u, 0x0u, ExecutorFamily::kFixedValue},  // DMU
    {0x00444E31u, 0x0u, ExecutorFamily::kComposite},  // DN1
    {0x00444E32u, 0x0u, ExecutorFamily::kFixedValue},  // DN2
    {0x00444E33u, 0x0u, ExecutorFamily::kFixedValue},  // DN3
    {0x00444E34u, 0x0u, ExecutorFamily::kComposite},  // DN4
    {0x00444E35u, 0x0u, ExecutorFamily::kFixedValue},  // DN5
    {0x00444E36u, 0x0u, ExecutorFamily::kFixedValue},  // DN6
    {0x00444E37u, 0x0u, ExecutorFamily::kComposite},  // DN7
    {0x00444E38u, 0x0u, ExecutorFamily::kFixedValue},  // DN8
    {0x00444E39u, 0x0u, ExecutorFamily::kFixedValue},  // DN9
    {0x00444E41u, 0x0u, ExecutorFamily::kComposite},  // DNA
    {0x00444E42u, 0x0u, ExecutorFamily::kFixedValue},  // DNB
    {0x00444E43u, 0x0u, ExecutorFamily::kFixedValue},  // DNC
    {0x00444E44u, 0x0u, ExecutorFamily::kSetter},  // DND
    {0x00444E45u, 0x0u, ExecutorFamily::kSetter},  // DNE
    {0x00444E46u, 0x0u, ExecutorFamily::kSetter},  // DNF
    {0x00444E47u, 0x0u, ExecutorFamily::kSetter},  // DNG
    {0x00444E48u, 0x0u, ExecutorFamily::kSetter},  // DNH
    {0x00444E49u, 0x0u, ExecutorFamily::kSetter},  // DNI
    {0x00444E4Au, 0x0u, ExecutorFamily::kSetter},  // DNJ
    {0x00444E4Bu, 0x0u, ExecutorFamily::kSetter},  // DNK
    {0x00444E4Cu, 0x0u, ExecutorFamily::kSetter},  // DNL
    {0x00444E4Du, 0x0u, ExecutorFamily::kSetter},  // DNM
    {0x00444E4Eu, 0x0u, ExecutorFamily::kSetter},  // DNN
    {0x00444E4Fu, 0x0u, ExecutorFamily::kSetter},  // DNO
    {0x00444E50u, 0x0u, ExecutorFamily::kComposite},  // DNP
    {0x00444E51u, 0x0u, ExecutorFamily::kFixedValue},  // DNQ
    {0x00444E52u, 0x0u, ExecutorFamily::kFixedValue},  // DNR
    {0x00444E53u, 0x0u, ExecutorFamily::kSetter},  // DNS
    {0x00444E54u, 0x0u, ExecutorFamily::kSetter},  // DNT
    {0x00444E55u, 0x0u, ExecutorFamily::kFixedValue},  // DNU
    {0x00444E56u, 0x0u, ExecutorFamily::kFixedValue},  // DNV
    {0x00444F31u, 0x0u, ExecutorFamily::kComposite},  // DO1
    {0x00444F32u, 0x0u, ExecutorFamily::kFixedValue},  // DO2
    {0x00444F33u, 0x0u, ExecutorFamily::kFixedValue},  // DO3
    {0x00444F34u, 0x0u, ExecutorFamily::kSetter},  // DO4
    {0x00444F35u, 0x0u, ExecutorFamily::kSetter},  // DO5
    {0x00444F36u, 0x0u, ExecutorFamily::kSetter},  // DO6
    {0x00444F37u, 0x0u, ExecutorFamily::kComposite},  // DO7
    {0x00444F38u, 0x0u, ExecutorFamily::kFixedValue},  // DO8
    {0x00444F39u, 0x0u, ExecutorFamily::kFixedValue},  // DO9
    {0x00444F41u, 0x0u, ExecutorFamily::kSetter},  // DOA
    {0x00444F42u, 0x0u, ExecutorFamily::kSetter},  // DOB
    {0x00444F43u, 0x0u, ExecutorFamily::kComposite},  // DOC
    {0x00444F44u, 0x0u, ExecutorFamily::kFixedValue},  // DOD
    {0x00444F45u, 0x0u, ExecutorFamily::kFixedValue},  // DOE
    {0x00444F46u, 0x0u, ExecutorFamily::kSetter},  // DOF
    {0x00444F47u, 0x0u, ExecutorFamily::kSetter},  // DOG
    {0x00444F48u, 0x0u, ExecutorFamily::kComposite},  // DOH
    {0x00444F49u, 0x0u, ExecutorFamily::kFixedValue},  // DOI
    {0x00444F4Au, 0x0u, ExecutorFamily::kFixedValue},  // DOJ
    {0x00444F4Bu, 0x0u, ExecutorFamily::kSetter},  // DOK
    {0x00444F4Cu, 0x0u, ExecutorFamily::kSetter},  // DOL
    {0x00444F4Du, 0x0u, ExecutorFamily::kSetter},  // DOM
    {0x00444F4Eu, 0x0u, ExecutorFamily::kOtherShare},  // DON
    {0x00445041u, 0x0u, ExecutorFamily::kFixedValue},  // DPA
    {0x00445042u, 0x0u, ExecutorFamily::kFixedValue},  // DPB
    {0x00445043u, 0x0u, ExecutorFamily::kFixedValue},  // DPC
    {0x00445044u, 0x0u, ExecutorFamily::kOtherShare},  // DPD
    {0x00445045u, 0x0u, ExecutorFamily::kOtherShare},  // DPE
    {0x00445046u, 0x0u, ExecutorFamily::kComposite},  // DPF
    {0x00445047u, 0x0u, ExecutorFamily::kComposite},  // DPG_
    {0x00445047u, 0x34u, ExecutorFamily::kComposite},  // DPG_01
    {0x00445047u, 0x35u, ExecutorFamily::kComposite},  // DPG_02
    {0x00445047u, 0x36u, ExecutorFamily::kComposite},  // DPG_03
    {0x00445047u, 0x37u, ExecutorFamily::kComposite},  // DPG_04
    {0x00445048u, 0x0u, ExecutorFamily::kFixedValue},  // DPH_
    {0x00445048u, 0x34u, ExecutorFamily::kFixedValue},  // DPH_01
    {0x00445048u, 0x35u, ExecutorFamily::kFixedValue},  // DPH_02
    {0x00445048u, 0x36u, ExecutorFamily::kFixedValue},  // DPH_03
    {0x00445048u, 0x37u, ExecutorFamily::kFixedValue},  // DPH_04
    {0x00445049u, 0x0u, ExecutorFamily::kComposite},  // DPI_
    {0x00445049u, 0x34u, ExecutorFamily::kComposite},  // DPI_01
    {0x00445049u, 0x35u, ExecutorFamily::kComposite},  // DPI_02
    {0x00445049u, 0x36u, ExecutorFamily::kComposite},  // DPI_03
    {0x00445049u, 0x37u, ExecutorFamily::kComposite},  // DPI_04
    {0x0044504Au, 0x0u, ExecutorFamily::kFixedValue},  // DPJ_
    {0x0044504Au, 0x34u, ExecutorFamily::kFixedValue},  // DPJ_01
    {0x0044504Au, 0x35u, ExecutorFamily::kFixedValue},  // DPJ_02
    {0x0044504Au, 0x36u, ExecutorFamily::kFixedValue},  // DPJ_03
    {0x0044504Au, 0x37u, ExecutorFamily::kFixedValue},  // DPJ_04
    {0x0044504Bu, 0x0u, ExecutorFamily::kComposite},  // DPK_
    {0x0044504Bu, 0x34u, ExecutorFamily::kComposite},  // DPK_01
    {0x0044504Bu, 0x35u, ExecutorFamily::kComposite},  // DPK_02
    {0x0044504Bu, 0x3Cu, ExecutorFamily::kComposite},  // DPK_09
    {0x0044504Bu, 0x43u, ExecutorFamily::kComposite},  // DPK_10
    {0x0044504Cu, 0x0u, ExecutorFamily::kSetter},  // DPL_
    {0x0044504Cu, 0x34u, ExecutorFamily::kFixedValue},  // DPL_01
    {0x0044504Cu, 0x35u, ExecutorFamily::kFixedValue},  // DPL_02
    {0x0044504Cu, 0x3Cu, ExecutorFamily::kFixedValue},  // DPL_09
    {0x0044504Cu, 0x43u, ExecutorFamily::kFixedValue},  // DPL_10
    {0x0044504Du, 0x0u, ExecutorFamily::kComposite},  // DPM_
    {0x0044504Du, 0x34u, ExecutorFamily::kComposite},  // DPM_01
    {0x0044504Du, 0x35u, ExecutorFamily::kComposite},  // DPM_02
    {0x0044504Du, 0x3Cu, ExecutorFamily::kComposite},  // DPM_09
    {0x0044504Du, 0x43u, ExecutorFamily::kFixedValue},  // DPM_10
    {0x0044504Eu, 0x0u, ExecutorFamily::kSetter},  // DPN_
    {0x0044504Eu, 0x34u, ExecutorFamily::kFixedValue},  // DPN_01
    {0x0044504Eu, 0x35u, ExecutorFamily::kFixedValue},  // DPN_02
    {0x0044504Eu, 0x3Cu, ExecutorFamily::kFixedValue},  // DPN_09
    {0x0044504Eu, 0x43u, ExecutorFamily::kFixedValue},  // DPN_10
    {0x0044504Fu, 0x0u, ExecutorFamily::kComposite},  // DPO
    {0x00445050u, 0x33u, ExecutorFamily::kFixedValue},  // DPP_00
    {0x00445050u, 0x34u, ExecutorFamily::kFixedValue},  // DPP_01
    {0x00445050u, 0x43u, ExecutorFamily::kFixedValue},  // DPP_10
    {0x00445050u, 0x44u, ExecutorFamily::kFixedValue},  // DPP_11
    {0x00445050u, 0x53u, ExecutorFamily::kFixedValue},  // DPP_20
    {0x00445050u, 0x54u, ExecutorFamily::kFixedValue},  // DPP_21
    {0x00445050u, 0x55u, ExecutorFamily::kFixedValue},  // DPP_22
    {0x00445051u, 0x33u, ExecutorFamily::kSetter},  // DPQ_00
    {0x00445051u, 0x34u, ExecutorFamily::kSetter},  // DPQ_01
    {0x00445051u, 0x43u, ExecutorFamily::kSetter},  // DPQ_10
    {0x00445051u, 0x44u, ExecutorFamily::kSetter},  // DPQ_11
    {0x00445051u, 0x45u, ExecutorFamily::kSetter},  // DPQ_12
    {0x00445051u, 0x53u, ExecutorFamily::kFixedValue},  // DPQ_20
    {0x00445051u, 0x54u, ExecutorFamily::kFixedValue},  // DPQ_21
    {0x00445051u, 0x3334u, ExecutorFamily::kSetter},  // DPQ_0001
    {0x00445051u, 0x3335u, ExecutorFamily::kSetter},  // DPQ_0002
    {0x00445051u, 0x3336u, ExecutorFamily::kSetter},  // DPQ_0003
    {0x00445051u, 0x3337u, ExecutorFamily::kSetter},  // DPQ_0004
    {0x00445051u, 0x3434u, ExecutorFamily::kSetter},  // DPQ_0101
    {0x00445051u, 0x3435u, ExecutorFamily::kSetter},  // DPQ_0102
    {0x00445051u, 0x3436u, ExecutorFamily::kSetter},  // DPQ_0103
    {0x00445051u, 0x3437u, ExecutorFamily::kSetter},  // DPQ_0104
    {0x00445051u, 0x4334u, ExecutorFamily::kSetter},  // DPQ_1001
    {0x00445051u, 0x4335u, ExecutorFamily::kSetter},  // DPQ_1002
    {0x00445051u, 0x4336u, ExecutorFamily::kSetter},  // DPQ_1003
    {0x00445051u, 0x4337u, ExecutorFamily::kSetter},  // DPQ_1004
    {0x00445051u, 0x4434u, ExecutorFamily::kSetter},  // DPQ_1101
    {0x00445051u, 0x4435u, ExecutorFamily::kSetter},  // DPQ_1102
    {0x00445051u, 0x4436u, ExecutorFamily::kSetter},  // DPQ_1103
    {0x00445051u, 0x4437u, ExecutorFamily::kSetter},  // DPQ_1104
    {0x00445051u, 0x4534u, ExecutorFamily::kSetter},  // DPQ_1201
    {0x00445051u, 0x4535u, ExecutorFamily::kSetter},  // DPQ_1202
    {0x00445051u, 0x4536u, ExecutorFamily::kSetter},  // DPQ_1203
    {0x00445051u, 0x4537u, ExecutorFamily::kSetter},  // DPQ_1204
    {0x00445051u, 0x5334u, ExecutorFamily::kFixedValue},  // DPQ_2001
    {0x00445051u, 0x5335u, ExecutorFamily::kFixedValue},  // DPQ_2002
    {0x00445051u, 0x5336u, ExecutorFamily::kFixedValue},  // DPQ_2003
    {0x00445051u, 0x5337u, ExecutorFamily::kFixedValue},  // DPQ_2004
    {0x00445051u, 0x5434u, ExecutorFamily::kFixedValue},  // DPQ_2101
    {0x00445051u, 0x5435u, ExecutorFamily::kFixedValue},  // DPQ_2102
    {0x00445051u, 0x5436u, ExecutorFamily::kFixedValue},  // DPQ_2103
    {0x00445051u, 0x5437u, ExecutorFamily::kFixedValue},  // DPQ_2104
    {0x00445052u, 0x33u, ExecutorFamily::kOtherShare},  // DPR_00
    {0x00445052u, 0x34u, ExecutorFamily::kOtherShare},  // DPR_01
    {0x00445052u, 0x43u, ExecutorFamily::kOtherShare},  // DPR_10
    {0x00445052u, 0x44u, ExecutorFamily::kOtherShare},  // DPR_11
    {0x00445052u, 0x45u, ExecutorFamily::kOtherShare},  // DPR_12
    {0x00445052u, 0x53u, ExecutorFamily::kSetter},  // DPR_20
    {0x00445052u, 0x54u, ExecutorFamily::kSetter},  // DPR_21
    {0x00445052u, 0x3334u, ExecutorFamily::kSetter},  // DPR_0001
    {0x00445052u, 0x3335u, ExecutorFamily::kSetter},  // DPR_0002
    {0x00445052u, 0x333Cu, ExecutorFamily::kSetter},  // DPR_0009
    {0x00445052u, 0x3434u, ExecutorFamily::kSetter},  // DPR_0101
    {0x00445052u, 0x3435u, ExecutorFamily::kSetter},  // DPR_0102
    {0x00445052u, 0x343Cu, ExecutorFamily::kSetter},  // DPR_0109
    {0x00445052u, 0x4334u, ExecutorFamily::kSetter},  // DPR_1001
    {0x00445052u, 0x4335u, ExecutorFamily::kSetter},  // DPR_1002
    {0x00445052u, 0x433Cu, ExecutorFamily::kSetter},  // DPR_1009
    {0x00445052u, 0x4434u, ExecutorFamily::kSetter},  // DPR_1101
    {0x00445052u, 0x4435u, ExecutorFamily::kSetter},  // DPR_1102
    {0x00445052u, 0x443Cu, ExecutorFamily::kSetter},  // DPR_1109
    {0x00445052u, 0x4534u, ExecutorFamily::kSetter},  // DPR_1201
    {0x00445052u, 0x4535u, ExecutorFamily::kSetter},  // DPR_1202
    {0x00445052u, 0x453Cu, ExecutorFamily::kSetter},  // DPR_1209
    {0x00445052u, 0x5334u, ExecutorFamily::kFixedValue},  // DPR_2001
    {0x00445052u, 0x5335u, ExecutorFamily::kFixedValue},  // DPR_2002
    {0x00445052u, 0x533Cu, ExecutorFamily::kFixedValue},  // DPR_2009
    {0x00445052u, 0x5434u, ExecutorFamily::kFixedValue},  // DPR_2101
    {0x00445052u, 0x5435u, ExecutorFamily::kFixedValue},  // DPR_2102
    {0x00445052u, 0x543Cu, ExecutorFamily::kFixedValue},  // DPR_2109
    {0x00445054u, 0x0u, ExecutorFamily::kFixedValue},  // DPT
    {0x00445057u, 0x0u, ExecutorFamily::kOtherShare},  // DPW
    {0x00445058u, 0x0u, ExecutorFamily::kOtherShare},  // DPX
    {0x00445433u, 0x0u, ExecutorFamily::kComposite},  // DT3
    {0x00445830u, 0x0u, ExecutorFamily::kComposite},  // DX0
    {0x00445831u, 0x0u, ExecutorFamily::kComposite},  // DX1
    {0x00445832u, 0x0u, ExecutorFamily::kOtherShare},  // DX2
    {0x00453634u, 0x0u, ExecutorFamily::kOtherShare},  // E64
    {0x00453657u, 0x0u, ExecutorFamily::kOtherShare},  // E6W
    {0x00453658u, 0x0u, ExecutorFamily::kOtherShare},  // E6X
    {0x00453659u, 0x0u, ExecutorFamily::kOtherShare},  // E6Y
    {0x0045365Au, 0x0u, ExecutorFamily::kOtherShare},  // E6Z
    {0x00453730u, 0x0u, ExecutorFamily::kComposite},  // E70
    {0x00453731u, 0x0u, ExecutorFamily::kOtherShare},  // E71
    {0x00453736u, 0x0u, ExecutorFamily::kOtherShare},  // E76
    {0x00453737u, 0x0u, ExecutorFamily::kOtherShare},  // E77
    {0x00453738u, 0x0u, ExecutorFamily::kOtherShare},  // E78
    {0x00453739u, 0x0u, ExecutorFamily::kOtherShare},  // E79
    {0x00453741u, 0x0u, ExecutorFamily::kOtherShare},  // E7A
    {0x00453742u, 0x0u, ExecutorFamily::kOtherShare},  // E7B
    {0x0045374Cu, 0x0u, ExecutorFamily::kFixedValue},  // E7L
    {0x0045374Du, 0x0u, ExecutorFamily::kFixedValue},  // E7M
    {0x00453830u, 0x0u, ExecutorFamily::kOtherShare},  // E80
    {0x00453831u, 0x0u, ExecutorFamily::kOtherShare},  // E81
    {0x00453832u, 0x0u, ExecutorFamily::kOtherShare},  // E82
    {0x00453833u, 0x0u, ExecutorFamily::kOtherShare},  // E83
    {0x00453834u, 0x0u, ExecutorFamily::kOtherShare},  // E84
    {0x00453835u, 0x0u, ExecutorFamily::kOtherShare},  // E85
    {0x00453836u, 0x0u, ExecutorFamily::kOtherShare},  // E86
    {0x00453837u, 0x0u, ExecutorFamily::kOtherShare},  // E87
    {0x00453838u, 0x0u, ExecutorFamily::kOtherShare},  // E88
    {0x00453839u, 0x0u, ExecutorFamily::kOtherShare},  // E89
    {0x00453849u, 0x0u, ExecutorFamily::kComposite},  // E8I
    {0x0045384Au, 0x0u, ExecutorFamily::kComposite},  // E8J
    {0x00453856u, 0x0u, ExecutorFamily::kOtherShare},  // E8V
    {0x00453857u, 0x0u, ExecutorFamily::kOtherShare},  // E8W
    {0x00453858u, 0x0u, ExecutorFamily::kOtherShare},  // E8X
    {0x00453945u, 0x0u, ExecutorFamily::kOtherShare},  // E9E
    {0x00453948u, 0x0u, ExecutorFamily::kOtherShare},  // E9H
    {0x00453949u, 0x0u, ExecutorFamily::kOtherShare},  // E9I
    {0x0045394Au, 0x0u, ExecutorFamily::kOtherShare},  // E9J
    {0x0045394Bu, 0x0u, ExecutorFamily::kOtherShare},  // E9K
    {0x0045394Cu, 0x0u, ExecutorFamily::kOtherShare},  // E9L
    {0x0045394Du, 0x0u, ExecutorFamily::kOtherShare},  // E9M
    {0x00453953u, 0x0u, ExecutorFamily::kComposite},  // E9S
    {0x00453954u, 0x0u, ExecutorFamily::kComposite},  // E9T
    {0x00453955u, 0x0u, ExecutorFamily::kComposite},  // E9U
    {0x00453956u, 0x0u, ExecutorFamily::kComposite},  // E9V
    {0x00453957u, 0x0u, ExecutorFamily::kOtherShare},  // E9W
    {0x00453958u, 0x0u, ExecutorFamily::kOtherShare},  // E9X
    {0x00454150u, 0x0u, ExecutorFamily::kOtherShare},  // EAP
    {0x00454151u, 0x0u, ExecutorFamily::kOtherShare},  // EAQ
    {0x00454154u, 0x0u, ExecutorFamily::kOtherShare},  // EAT
    {0x00454155u, 0x0u, ExecutorFamily::kOtherShare},  // EAU
    {0x00454156u, 0x0u, ExecutorFamily::kComposite},  // EAV
    {0x00454230u, 0x0u, ExecutorFamily::kOtherShare},  // EB0
    {0x00454231u, 0x0u, ExecutorFamily::kOtherShare},  // EB1
    {0x00454232u, 0x0u, ExecutorFamily::kOtherShare},  // EB2
    {0x00454237u, 0x3u, ExecutorFamily::kFixedValue},  // EB7_0
    {0x00454237u, 0x4u, ExecutorFamily::kFixedValue},  // EB7_1
    {0x00454237u, 0x5u, ExecutorFamily::kFixedValue},  // EB7_2
    {0x00454237u, 0x6u, ExecutorFamily::kFixedValue},  // EB7_3
    {0x00454238u, 0x0u, ExecutorFamily::kComposite},  // EB8
    {0x00454239u, 0x0u, ExecutorFamily::kFixedValue},  // EB9
    {0x00454241u, 0x0u, ExecutorFamily::kOtherShare},  // EBA
    {0x00454248u, 0x0u, ExecutorFamily::kOtherShare},  // EBH
    {0x00454249u, 0x0u, ExecutorFamily::kOtherShare},  // EBI
    {0x0045424Au, 0x0u, ExecutorFamily::kOtherShare},  // EBJ
    {0x0045424Bu, 0x0u, ExecutorFamily::kOtherShare},  // EBK
    {0x0045424Cu, 0x0u, ExecutorFamily::kOtherShare},  // EBL
    {0x0045424Du, 0x0u, ExecutorFamily::kOtherShare},  // EBM
    {0x0045424Eu, 0x0u, ExecutorFamily::kOtherShare},  // EBN
    {0x0045424Fu, 0x0u, ExecutorFamily::kFixedValue},  // EBO
    {0x00454250u, 0x0u, ExecutorFamily::kFixedValue},  // EBP
    {0x00454251u, 0x0u, ExecutorFamily::kFixedValue},  // EBQ
    {0x00454252u, 0x0u, ExecutorFamily::kOtherShare},  // EBR
    {0x00454253u, 0x0u, ExecutorFamily::kOtherShare},  // EBS
    {0x00454254u, 0x3u, ExecutorFamily::kOtherShare},  // EBT_0
    {0x00454254u, 0x4u, ExecutorFamily::kOtherShare},  // EBT_1
    {0x00454254u, 0x5u, ExecutorFamily::kOtherShare},  // EBT_2
    {0x00454255u, 0x0u, ExecutorFamily::kFixedValue},  // EBU
    {0x00454256u, 0x0u, ExecutorFamily::kFixedValue},  // EBV
    {0x00454257u, 0x0u, ExecutorFamily::kOtherShare},  // EBW
    {0x00454258u, 0x0u, ExecutorFamily::kComposite},  // EBX
    {0x00454259u, 0x3u, ExecutorFamily::kOtherShare},  // EBY_0
    {0x00454259u, 0x4u, ExecutorFamily::kOtherShare},  // EBY_1
    {0x0045425Au, 0x0u, ExecutorFamily::kComposite},  // EBZ
    {0x00454430u, 0x0u, ExecutorFamily::kAction},  // ED0
    {0x00454431u, 0x0u, ExecutorFamily::kAction},  // ED1
    {0x00454432u, 0x4u, ExecutorFamily::kOtherShare},  // ED2_1
    {0x00454432u, 0x5u, ExecutorFamily::kOtherShare},  // ED2_2
    {0x00454432u, 0x6u, ExecutorFamily::kOtherShare},  // ED2_3
    {0x00454432u, 0x7u, ExecutorFamily::kOtherShare},  // ED2_4
    {0x00454433u, 0x4u, ExecutorFamily::kFixedValue},  // ED3_1
    {0x00454433u, 0x5u, ExecutorFamily::kFixedValue},  // ED3_2
    {0x00454433u, 0x6u, ExecutorFamily::kFixedValue},  // ED3_3
    {0x00454433u, 0x7u, ExecutorFamily::kFixedValue},  // ED3_4
    {0x00454434u, 0x4u, ExecutorFamily::kFixedValue},  // ED4_1
    {0x00454434u, 0x5u, ExecutorFamily::kFixedValue},  // ED4_2
    {0x00454434u, 0x6u, ExecutorFamily::kFixedValue},  // ED4_3
    {0x00454434u, 0x7u, ExecutorFamily::kFixedValue},  // ED4_4
    {0x00454436u, 0x3u, ExecutorFamily::kOtherShare},  // ED6_0
    {0x00454436u, 0x4u, ExecutorFamily::kOtherShare},  // ED6_1
    {0x00454633u, 0x0u, ExecutorFamily::kComposite},  // EF3
    {0x00454634u, 0x0u, ExecutorFamily::kOtherShare},  // EF4
    {0x00454635u, 0x0u, ExecutorFamily::kOtherShare},  // EF5
    {0x00454636u, 0x33u, ExecutorFamily::kFixedValue},  // EF6_00
    {0x00454636u, 0x34u, ExecutorFamily::kFixedValue},  // EF6_01
    {0x00454636u, 0x43u, ExecutorFamily::kFixedValue},  // EF6_10
    {0x00454636u, 0x44u, ExecutorFamily::kFixedValue},  // EF6_11
    {0x00454636u, 0x45u, ExecutorFamily::kFixedValue},  // EF6_12
    {0x00454636u, 0x53u, ExecutorFamily::kFixedValue},  // EF6_20
    {0x00454636u, 0x54u, ExecutorFamily::kFixedValue},  // EF6_21
    {0x00454637u, 0x33u, ExecutorFamily::kFixedValue},  // EF7_00
    {0x00454637u, 0x34u, ExecutorFamily::kFixedValue},  // EF7_01
    {0x00454637u, 0x43u, ExecutorFamily::kFixedValue},  // EF7_10
    {0x00454637u, 0x44u, ExecutorFamily::kFixedValue},  // EF7_11
    {0x00454637u, 0x45u, ExecutorFamily::kFixedValue},  // EF7_12
    {0x00454637u, 0x53u, ExecutorFamily::kFixedValue},  // EF7_20
    {0x00454637u, 0x54u, ExecutorFamily::kFixedValue},  // EF7_21
    {0x00454638u, 0x33u, ExecutorFamily::kFixedValue},  // EF8_00
    {0x00454638u, 0x34u, ExecutorFamily::kFixedValue},  // EF8_01
    {0x00454638u, 0x43u, ExecutorFamily::kFixedValue},  // EF8_10
    {0x00454638u, 0x44u, ExecutorFamily::kFixedValue},  // EF8_11
    {0x00454638u, 0x45u, ExecutorFamily::kFixedValue},  // EF8_12
    {0x00454638u, 0x53u, ExecutorFamily::kFixedValue},  // EF8_20
    {0x00454638u, 0x54u, ExecutorFamily::kFixedValue},  // EF8_21
    {0x00454639u, 0x33u, ExecutorFamily::kFixedValue},  // EF9_00
    {0x00454639u, 0x34u, ExecutorFamily::kFixedValue},  // EF9_01
    {0x00454639u, 0x43u, ExecutorFamily::kFixedValue},  // EF9_10
    {0x00454639u, 0x44u, ExecutorFamily::kFixedValue},  // EF9_11
    {0x00454639u, 0x45u, ExecutorFamily::kFixedValue},  // EF9_12
    {0x00454639u, 0x53u, ExecutorFamily::kFixedValue},  // EF9_20
    {0x00454639u, 0x54u, ExecutorFamily::kFixedValue},  // EF9_21
    {0x00454641u, 0x33u, ExecutorFamily::kFixedValue},  // EFA_00
    {0x00454641u, 0x34u, ExecutorFamily::kFixedValue},  // EFA_01
    {0x00454641u, 0x43u, ExecutorFamily::kFixedValue},  // EFA_10
    {0x00454641u, 0x44u, ExecutorFamily::kFixedValue},  // EFA_11
    {0x00454641u, 0x45u, ExecutorFamily::kFixedValue},  // EFA_12
    {0x00454641u, 0x53u, ExecutorFamily::kFixedValue},  // EFA_20
    {0x00454641u, 0x54u, ExecutorFamily::kFixedValue},  // EFA_21
    {0x00454641u, 0x63u, ExecutorFamily::kFixedValue},  // EFA_30
    {0x00454641u, 0x64u, ExecutorFamily::kFixedValue},  // EFA_31
    {0x00454641u, 0x73u, ExecutorFamily::kFixedValue},  // EFA_40
    {0x00454641u, 0x74u, ExecutorFamily::kFixedValue},  // EFA_41
    {0x00454641u, 0x75u, ExecutorFamily::kFixedValue},  // EFA_42
    {0x00454642u, 0x43u, ExecutorFamily::kFixedValue},  // EFB_10
    {0x00454642u, 0x44u, ExecutorFamily::kFixedValue},  // EFB_11
    {0x00454642u, 0x45u, ExecutorFamily::kFixedValue},  // EFB_12
    {0x00454642u, 0x53u, ExecutorFamily::kFixedValue},  // EFB_20
    {0x00454642u, 0x54u, ExecutorFamily::kFixedValue},  // EFB_21
    {0x00454643u, 0x43u, ExecutorFamily::kFixedValue},  // EFC_10
    {0x00454643u, 0x44u, ExecutorFamily::kFixedValue},  // EFC_11
    {0x00454643u, 0x45u, ExecutorFamily::kFixedValue},  // EFC_12
    {0x00454643u, 0x53u, ExecutorFamily::kFixedValue},  // EFC_20
    {0x00454643u, 0x54u, ExecutorFamily::kFixedValue},  // EFC_21
    {0x00454648u, 0x0u, ExecutorFamily::kOtherShare},  // EFH
    {0x00454649u, 0x0u, ExecutorFamily::kOtherShare},  // EFI
    {0x0045464Au, 0x0u, ExecutorFamily::kOtherShare},  // EFJ
    {0x0045464Cu, 0x0u, ExecutorFamily::kOtherShare},  // EFL
    {0x0045464Du, 0x0u, ExecutorFamily::kOtherShare},  // EFM
    {0x00454650u, 0x0u, ExecutorFamily::kOtherShare},  // EFP
    {0x00454651u, 0x3u, ExecutorFamily::kOtherShare},  // EFQ_0
    {0x00454651u, 0x4u, ExecutorFamily::kOtherShare},  // EFQ_1
    {0x00454651u, 0x5u, ExecutorFamily::kOtherShare},  // EFQ_2
    {0x00454651u, 0x6u, ExecutorFamily::kOtherShare},  // EFQ_3
    {0x00454651u, 0x7u, ExecutorFamily::kOtherShare},  // EFQ_4
    {0x00454651u, 0x8u, ExecutorFamily::kOtherShare},  // EFQ_5
    {0x00454652u, 0x0u, ExecutorFamily::kOtherShare},  // EFR
    {0x00454653u, 0x0u, ExecutorFamily::kFixedValue},  // EFS
    {0x00454655u, 0x0u, ExecutorFamily::kComposite},  // EFU
    {0x00454656u, 0x0u, ExecutorFamily::kComposite},  // EFV
    {0x00454657u, 0x0u, ExecutorFamily::kOtherShare},  // EFW
    {0x00454732u, 0x0u, ExecutorFamily::kFixedValue},  // EG2
    {0x00454739u, 0x3u, ExecutorFamily::kOtherShare},  // EG9_0
    {0x00454739u, 0x4u, ExecutorFamily::kOtherShare},  // EG9_1
    {0x00454741u, 0x0u, ExecutorFamily::kOtherShare},  // EGA
    {0x00454743u, 0x3u, ExecutorFamily::kOtherShare},  // EGC_0
    {0x00454743u, 0x4u, ExecutorFamily::kOtherShare},  // EGC_1
    {0x0045474Bu, 0x0u, ExecutorFamily::kOtherShare},  // EGK
    {0x0045474Fu, 0x3u, ExecutorFamily::kNoExecutor},  // EGO_0
    {0x0045474Fu, 0x4u, ExecutorFamily::kNoExecutor},  // EGO_1
    {0x00454750u, 0x0u, ExecutorFamily::kOtherShare},  // EGP
    {0x00454751u, 0x0u, ExecutorFamily::kOtherShare},  // EGQ
    {0x00454752u, 0x3u, ExecutorFamily::kFixedValue},  // EGR_0
    {0x00454752u, 0x4u, ExecutorFamily::kFixedValue},  // EGR_1
    {0x00454753u, 0x0u, ExecutorFamily::kOtherShare},  // EGS
    {0x00454754u, 0x0u, ExecutorFamily::kOtherShare},  // EGT
    {0x00454755u, 0x0u, ExecutorFamily::kOtherShare},  // EGU
    {0x00454756u, 0x0u, ExecutorFamily::kOtherShare},  // EGV
    {0x00454757u, 0x0u, ExecutorFamily::kOtherShare},  // EGW
    {0x00454758u, 0x0u, ExecutorFamily::kOtherShare},  // EGX
    {0x00454759u, 0x0u, ExecutorFamily::kOtherShare},  // EGY
    {0x0045475Au, 0x0u, ExecutorFamily::kOtherShare},  // EGZ
    {0x00454841u, 0x0u, ExecutorFamily::kOtherShare},  // EHA
    {0x00454842u, 0x0u, ExecutorFamily::kComposite},  // EHB
    {0x00454843u, 0x0u, ExecutorFamily::kComposite},  // EHC
    {0x00454844u, 0x0u, ExecutorFamily::kOtherShare},  // EHD
    {0x00454845u, 0x0u, ExecutorFamily::kOtherShare},  // EHE
    {0x00454846u, 0x0u, ExecutorFamily::kOtherShare},  // EHF
    {0x00454847u, 0x0u, ExecutorFamily::kOtherShare},  // EHG
    {0x00454848u, 0x0u, ExecutorFamily::kOtherShare},  // EHH
    {0x00454849u, 0x0u, ExecutorFamily::kOtherShare},  // EHI
    {0x0045484Au, 0x0u, ExecutorFamily::kFixedValue},  // EHJ
    {0x0045484Bu, 0x0u, ExecutorFamily::kComposite},  // EHK
    {0x0045484Cu, 0x0u, ExecutorFamily::kComposite},  // EHL
    {0x0045484Du, 0x33u, ExecutorFamily::kOtherShare},  // EHM_00
    {0x0045484Du, 0x34u, ExecutorFamily::kOtherShare},  // EHM_01
    {0x0045484Du, 0x43u, ExecutorFamily::kOtherShare},  // EHM_10
    {0x0045484Du, 0x44u, ExecutorFamily::kOtherShare},  // EHM_11
    {0x0045484Du, 0x53u, ExecutorFamily::kOtherShare},  // EHM_20
    {0x0045484Du, 0x54u, ExecutorFamily::kOtherShare},  // EHM_21
    {0x0045484Eu, 0x3u, ExecutorFamily::kOtherShare},  // EHN_0
    {0x0045484Eu, 0x4u, ExecutorFamily::kOtherShare},  // EHN_1
    {0x00454850u, 0x4u, ExecutorFamily::kNoExecutor},  // EHP_1
    {0x00454850u, 0x5u, ExecutorFamily::kNoExecutor},  // EHP_2
    {0x00454851u, 0x4u, ExecutorFamily::kNoExecutor},  // EHQ_1
    {0x00454851u, 0x5u, ExecutorFamily::kNoExecutor},  // EHQ_2
    {0x00454851u, 0x6u, ExecutorFamily::kNoExecutor},  // EHQ_3
    {0x00455841u, 0x3u, ExecutorFamily::kFixedValue},  // EXA_0
    {0x00455841u, 0x4u, ExecutorFamily::kFixedValue},  // EXA_1
    {0x00455853u, 0x0u, ExecutorFamily::kOtherShare},  // EXS
    {0x00455854u, 0x0u, ExecutorFamily::kOtherShare},  // EXT
    {0x00455857u, 0x0u, ExecutorFamily::kFixedValue},  // EXW
    {0x00455858u, 0x0u, ExecutorFamily::kFixedValue},  // EXX
    {0x004A3141u, 0x0u, ExecutorFamily::kComposite},  // J1A
    {0x004A3142u, 0x0u, ExecutorFamily::kComposite},  // J1B
    {0x004A3241u, 0x0u, ExecutorFamily::kComposite},  // J2A
    {0x004A3242u, 0x0u, ExecutorFamily::kComposite},  // J2B
    {0x004A3341u, 0x0u, ExecutorFamily::kComposite},  // J3A
    {0x004A3342u, 0x0u, ExecutorFamily::kComposite},  // J3B
    {0x004D485Au, 0x0u, ExecutorFamily::kOtherShare},  // MHZ
    {0x00523141u, 0x0u, ExecutorFamily::kFixedValue},  // R1A
    {0x00523142u, 0x0u, ExecutorFamily::kFixedValue},  // R1B
    {0x00523241u, 0x0u, ExecutorFamily::kFixedValue},  // R2A
    {0x00523242u, 0x0u, ExecutorFamily::kFixedValue},  // R2B
    {0x00523243u, 0x0u, ExecutorFamily::kFixedValue},  // R2C
    {0x00523341u, 0x0u, ExecutorFamily::kFixedValue},  // R3A
    {0x00523342u, 0x0u, ExecutorFamily::kFixedValue},  // R3B
    {0x00523343u, 0x0u, ExecutorFamily::kFixedValue},  // R3C
    {0x00545247u, 0x0u, ExecutorFamily::kFixedValue},  // TRG
    {0x00563141u, 0x0u, ExecutorFamily::kFixedValue},  // V1A
    {0x00563142u, 0x0u, ExecutorFamily::kFixedValue},  // V1B
    {0x00563241u, 0x0u, ExecutorFamily::kFixedValue},  // V2A
    {0x00563242u, 0x0u, ExecutorFamily::kFixedValue},  // V2B
    {0x00563243u, 0x0u, ExecutorFamily::kFixedValue},  // V2C
    {0x00563341u, 0x0u, ExecutorFamily::kFixedValue},  // V3A
    {0x00563342u, 0x0u, ExecutorFamily::kFixedValue},  // V3B
    {0x00563343u, 0x0u, ExecutorFamily::kFixedValue},  // V3C
    {0x00582F30u, 0x0u, ExecutorFamily::kFixedValue},  // Xx2F0
    {0x00582F34u, 0x0u, ExecutorFamily::kFixedValue},  // Xx2F4
    {0x00583130u, 0x0u, ExecutorFamily::kOtherShare},  // X10
    {0x00583131u, 0x0u, ExecutorFamily::kOtherShare},  // X11
    {0x00583132u, 0x0u, ExecutorFamily::kOtherShare},  // X12
    {0x00583133u, 0x0u, ExecutorFamily::kOtherShare},  // X13
    {0x00583134u, 0x0u, ExecutorFamily::kOtherShare},  // X14
    {0x00583135u, 0x0u, ExecutorFamily::kOtherShare},  // X15
    {0x00583136u, 0x0u, ExecutorFamily::kComposite},  // X16
    {0x00583442u, 0x0u, ExecutorFamily::kSetter},  // X4B
    {0x00583443u, 0x0u, ExecutorFamily::kSetter},  // X4C
    {0x00583444u, 0x0u, ExecutorFamily::kSetter},  // X4D
    {0x00583445u, 0x0u, ExecutorFamily::kSetter},  // X4E
    {0x00583446u, 0x0u, ExecutorFamily::kSetter},  // X4F
    {0x00583447u, 0x0u, ExecutorFamily::kSetter},  // X4G
    {0x0058344Bu, 0x0u, ExecutorFamily::kFixedValue},  // X4K
    {0x0058344Cu, 0x0u, ExecutorFamily::kFixedValue},  // X4L
    {0x0058344Du, 0x0u, ExecutorFamily::kFixedValue},  // X4M
    {0x0058344Eu, 0x0u, ExecutorFamily::kFixedValue},  // X4N
    {0x0058344Fu, 0x0u, ExecutorFamily::kFixedValue},  // X4O
    {0x00583450u, 0x0u, ExecutorFamily::kFixedValue},  // X4P
    {0x0058454Du, 0x0u, ExecutorFamily::kFixedValue},  // XEM
    {0x0058454Eu, 0x0u, ExecutorFamily::kFixedValue},  // XEN
    {0x00584934u, 0x0u, ExecutorFamily::kOtherShare},  // XI4
    {0x00584935u, 0x0u, ExecutorFamily::kOtherShare},  // XI5
    {0x00584936u, 0x0u, ExecutorFamily::kOtherShare},  // XI6
    {0x00584937u, 0x0u, ExecutorFamily::kOtherShare},  // XI7
    {0x00584D46u, 0x0u, ExecutorFamily::kFixedValue},  // XMF
    {0x00584D48u, 0x0u, ExecutorFamily::kFixedValue},  // XMH
    {0x00584D4Au, 0x0u, ExecutorFamily::kFixedValue},  // XMJ
    {0x00584D58u, 0x0u, ExecutorFamily::kSetter},  // XMX
    {0x00584E47u, 0x0u, ExecutorFamily::kComposite},  // XNG
    {0x00584F58u, 0x0u, ExecutorFamily::kSetter},  // XOX
    {0x00585147u, 0x0u, ExecutorFamily::kComposite},  // XQG
    {0x00585341u, 0x0u, ExecutorFamily::kFixedValue},  // XSA
    {0x00585342u, 0x0u, ExecutorFamily::kFixedValue},  // XSB
    {0x00585343u, 0x0u, ExecutorFamily::kFixedValue},  // XSC
    {0x00585344u, 0x0u, ExecutorFamily::kOtherShare},  // XSD
    {0x00585345u, 0x0u, ExecutorFamily::kOtherShare},  // XSE
    {0x00585346u, 0x0u, ExecutorFamily::kOtherShare},  // XSF
    {0x00585347u, 0x0u, ExecutorFamily::kOtherShare},  // XSG
    {0x00585348u, 0x0u, ExecutorFamily::kOtherShare},  // XSH
    {0x00585438u, 0x0u, ExecutorFamily::kOtherShare},  // XT8
    {0x00585448u, 0x0u, ExecutorFamily::kOtherShare},  // XTH
    {0x00585449u, 0x0u, ExecutorFamily::kOtherShare},  // XTI
    {0x0058544Au, 0x0u, ExecutorFamily::kOtherShare},  // XTJ
    {0x00585538u, 0x0u, ExecutorFamily::kAction},  // XU8
    {0x00585539u, 0x0u, ExecutorFamily::kAction},  // XU9
    {0x00585541u, 0x0u, ExecutorFamily::kAction},  // XUA
};

// Gives the length of an array from its type, so a table and the count passed along with it cannot
// drift apart when rows are added. It accepts only a real array: a pointer, such as the result of
// DispatchTable, does not compile here instead of yielding a wrong length.
template <typename T, unsigned N>
constexpr unsigned CountOf(T const (&)[N]) { return N; }

}  // namespace

// Returns the sub-id row of a code, or null when the command carries no sub-id. Null is an
// ordinary answer: CheckSubId turns it into false, and ExecuteMainCommand then looks up the
// parameters at once under sub-id 0. FindDispatchEntry relies on the same answer to decide whether
// a sub-id counts at all.
SubIdSchema const* FindSubIdSchema(std::uint32_t code) {
  // A plain scan that compares codes only, so this table works in any order and the first row wins
  // if a code is entered twice. A code without a sub-id, such as GL, passes all 62 rows before
  // null is returned.
  for (SubIdSchema const& schema : kSubIds) {
    // The address of the table row itself, which works because the loop variable is a reference; a
    // copy would be gone when the function returns. CheckSubId reads the row after this call, and
    // SubIdReader keeps the pointer to its allowed list while the digits come in.
    if (schema.code == code) return &schema;
  }
  return nullptr;
}

// Returns the parameter list of a code and settled sub-id, or null when the pair takes none. The
// sub-id is used as given, unlike in FindDispatchEntry, so a caller has to pass 0 for a code
// without sub-ids, as ExecuteMainCommand does. For DF8 with 0x4 the entry names row 5 of kShapes,
// one parameter of up to four digits from 0 to 9999.
ParameterSchema const* FindParameterSchema(std::uint32_t code, std::uint32_t subId) {
  // The key is the pair, and the entries are kept ascending by code and then by sub-id, as the DMP
  // rows from 0x33 to 0x56 show. A row added out of that order breaks the precondition of a sorted
  // lookup, and a command could then lose its parameters.
  SchemaEntry const* entry = FindSorted(kSchemas, CountOf(kSchemas), code, subId);
  // The index is read through the entry, so the null test has to come first. The result points
  // into kShapes and is shared by every command with the same index; it describes the parameters
  // and holds no state of a running command, which lives in the readers.
  return entry != nullptr ? &kShapes[entry->shape] : nullptr;
}

// Returns the executor entry of a command, or null for a pair that is not in the table. Null and
// an entry with kNoExecutor are different answers: the first means that the pair is unknown, the
// second that it is known but has nothing to run. ExecuteCommandId returns false for both, while
// other callers can still tell them apart.
DispatchEntry const* FindDispatchEntry(std::uint32_t code, std::uint32_t subId) {
  // Codes without a row in kSubIds are listed in kDispatch under 0 only, so a sub-id passed with
  // one of them is ignored: GL with 0x34 finds the GL entry. A code that has a row keeps its
  // value, and an unlisted one finds nothing: AG with 0x35, the digits 02, gives null and not the
  // bare AG.
  if (FindSubIdSchema(code) == nullptr) subId = 0;
  // Has to follow the line above, since the search compares the pair exactly. kDispatch is ordered
  // by code and then by sub-id as a number, so for DPQ the two-digit values up to 0x54 come before
  // the four-digit ones from 0x3334 on, and 0001 does not stand next to 00.
  return FindSorted(kDispatch, CountOf(kDispatch), code, subId);
}

// Hands out the whole dispatch table for a caller that walks it instead of looking up one pair.
// The length goes out through the reference, because the returned pointer no longer carries it.
// The rows include the kNoExecutor entries, so a walk that is meant to list runnable commands has
// to test the family, and a code with sub-ids appears once per sub-id.
DispatchEntry const* DispatchTable(unsigned& count) {
  count = CountOf(kDispatch);
  // Points at constant data with static storage: the caller neither frees nor changes it, and the
  // pointer may be kept. The rows come in the lookup order, two-character codes first.
  return kDispatch;
}

// Hands out the rows of kSubIds with their number. Only codes that can carry a sub-id are in it,
// so a code missing here is not an unknown command; DispatchTable is the one to ask for that. Each
// row gives its allowed values in nibble form, where 0x0 stands for the bare command and has no
// digits to show.
SubIdSchema const* SubIdTable(unsigned& count) {
  count = CountOf(kSubIds);
  // The pointer is never null, and the rows refer to the allowed lists above by address, so both
  // can be read at any time without copying. A caller that wants the digits back takes each nibble
  // minus 3, from the highest: 0x45 is 1 and 2.
  return kSubIds;
}

}  // namespace zarn_configuration
