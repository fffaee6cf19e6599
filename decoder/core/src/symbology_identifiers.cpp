// The identifier classes' own rules: the slots that symbologies.def marks "rule" (the classes are
// declared in core/symbology_identifiers.h), and the table's choice of class for a symbology.
#include "core/decoded_label.h"

namespace DEC2DZarn {

namespace {

// No range check: values above 9 run on into the characters after '9', so callers that need a
// digit mask the value first.
char Digit(unsigned value) { return static_cast<char>('0' + value); }

}  // namespace

// Bit 3 outranks the low three bits: modifier 5 gives 'A' and '5', while 8 gives 'X' and '0'.
int Code39Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Bit(3) ? Aim(buffer, length, 'X', '0') : Aim(buffer, length, 'A', Digit(modifier & 7));
}
// Bit 2 is tested first, so modifier 12 gives 'W' here although GetAIMIdentifier already takes its
// bit 3 branch.
char Code39Identifier::GetZarnIdentifier() const { return Bit(2) ? 'W' : (Bit(3) ? 'Y' : 'V'); }

int Code128Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  // Under bit 10 just the low two bits equal to 1 give '5': 0x401 yields 'O' and '5', 0x402 yields
  // 'O' and '4'.
  if (Bit(10)) return Aim(buffer, length, 'O', (modifier & 3) == 1 ? '5' : '4');
  return Aim(buffer, length, 'C', Digit(modifier & 3));
}
char Code128Identifier::GetZarnIdentifier() const { return Bit(10) ? 'E' : 'T'; }

// Unmasked: the character is '0' plus the modifier's low eight bits.
int CodabarIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'F', Digit(modifier));
}
// Bit 0 wins when bit 9 is set too: 0x201 gives 'S'.
char CodabarIdentifier::GetZarnIdentifier() const { return Bit(0) ? 'S' : (Bit(9) ? 'f' : 'R'); }

int Interleaved2of5Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'I', Digit(modifier & 3));
}

int IataIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'R', Digit(modifier & 3));
}

// The EAN/UPC family: bits 8 and 9 are the two- and five-digit add-ons.
int UpcaIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0');
}
// The AIM form merges both add-ons into '3'; this letter keeps them apart, and bit 8 wins if both
// are set.
char UpcaIdentifier::GetZarnIdentifier() const { return Bit(8) ? 'F' : (Bit(9) ? 'G' : 'C'); }

int Ean13Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0');
}
char Ean13Identifier::GetZarnIdentifier() const { return Bit(8) ? 'L' : (Bit(9) ? 'M' : 'B'); }

int UpceIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '3' : '0');
}
char UpceIdentifier::GetZarnIdentifier() const { return Bit(8) ? 'H' : (Bit(9) ? 'I' : 'D'); }

int Ean8Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'E', (Bit(8) || Bit(9)) ? '7' : '4');
}
char Ean8Identifier::GetZarnIdentifier() const { return Bit(8) ? 'J' : (Bit(9) ? 'K' : 'A'); }

int Code11Identifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  const unsigned check = (modifier >> 10) & 3;
  // Bit 8 alone is not enough: bits 10 and 11 must also hold a nonzero value.
  if (!Bit(8) || check == 0) return Aim(buffer, length, 'X', '0');
  // Bit 9 overrides the check value. Without it, 0x500 (check 1) gives '0' and 0x900 (check 2)
  // gives '1', as does check 3.
  return Aim(buffer, length, 'H', Bit(9) ? '3' : (check == 1 ? '0' : '1'));
}

int MSIPlesseyIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  // Bits 8 to 10 must equal exactly 1, so 0x100 gives 'M' and '0', 0x900 gives 'M' and '1', but
  // 0x300 falls through to 'X'.
  if (((modifier >> 8) & 7) == 1 && !Bit(12)) return Aim(buffer, length, 'M', Bit(11) ? '1' : '0');
  return Aim(buffer, length, 'X', '0');
}

int TelepenIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'B', Digit(modifier & 7));
}

// Bit 8: a PDF417 symbol that carries a composite's two-dimensional part.
int PDFIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Bit(8) ? Aim(buffer, length, 'e', '1') : Aim(buffer, length, 'L', Digit(modifier & 7));
}
char PDFIdentifier::GetZarnIdentifier() const { return Bit(8) ? 'l' : 'r'; }

int MicroPDFIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  // The order sets the precedence: bits 9 and 10, then bit 8, then the low bits. With bit 8, 0x104
  // gives '3', 0x108 gives '4' and 0x100 gives '5'.
  if (Bit(9) || Bit(10)) return Aim(buffer, length, 'e', '1');
  if (Bit(8)) return Aim(buffer, length, 'L', Bit(2) ? '3' : (Bit(3) ? '4' : '5'));
  return Aim(buffer, length, 'L', Digit(modifier & 3));
}
char MicroPDFIdentifier::GetZarnIdentifier() const { return Bit(9) ? 'm' : (Bit(10) ? 'n' : 's'); }

int QRIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  // Counts from '1' because '0' is taken by bit 4: low bits 0 to 7 become '1' to '8'.
  return Bit(4) ? Aim(buffer, length, 'Q', '0') : Aim(buffer, length, 'Q', static_cast<char>('1' + (modifier & 7)));
}

int MicroQRIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  return Aim(buffer, length, 'Q', Bit(0) ? '2' : '1');
}

int DataMatrixIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  if (Bit(5)) return Aim(buffer, length, 'd', '0');
  const unsigned low = modifier & 15;
  // The low four bits pick an offset of 0 to 2, added to a base of 1, or 4 with bit 4: modifier 5
  // gives '2', 0x12 gives '6'.
  const int k = (low == 1 || low == 5) ? 1 : ((low == 2 || low == 6) ? 2 : 0);
  return Aim(buffer, length, 'd', static_cast<char>('0' + k + (Bit(4) ? 4 : 1)));
}

// Values above 9 continue with the letters: 10 is 'A', 11 'B'.
int AztecIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  if (Bit(4)) return Aim(buffer, length, 'z', 'C');
  // The sum peaks at 2 + 3 + 6 = 11. Modifier 14 reaches it, and the extra 7 skips the ASCII
  // characters between '9' and 'A' to give 'B', so 'C' stays unique to bit 4.
  const int v = (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0) + (Bit(3) ? 6 : 0);
  return Aim(buffer, length, 'z', static_cast<char>('0' + v + (v > 9 ? 7 : 0)));
}

int MaxiIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  const unsigned mode = modifier & 7;
  // Two independent parts, 1 for mode 2 or 3 and 2 for bit 3: modifier 10 gives '3'.
  return Aim(buffer, length, 'U', static_cast<char>('0' + ((mode == 2 || mode == 3) ? 1 : 0) + (Bit(3) ? 2 : 0)));
}

// The low three bits name the linear component.
int CompositeIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  const unsigned linear = modifier & 7;
  if (linear == 3) return Aim(buffer, length, 'E', '4');
  if (linear == 4 || linear == 5) return Aim(buffer, length, 'e', '0');
  return Aim(buffer, length, 'E', '0');
}
// Indexed by the linear component; the letters match those the linear classes return without
// add-on bits, such as 'A' from Ean8Identifier. The bound matters because index 7 would read past
// the literal's terminator.
char CompositeIdentifier::GetZarnIdentifier() const { return (modifier & 7) <= 5 ? "CDBATy"[modifier & 7] : '\0'; }

int DotCodeIdentifier::GetAIMIdentifier(char* buffer, unsigned length) const {
  // Bit 0 hides bit 1, and bit 2 adds 3, so the digit stays within '0' to '5': modifier 6 gives 2
  // + 3 = '5'.
  return Aim(buffer, length, 'J', static_cast<char>('0' + (Bit(0) ? 1 : (Bit(1) ? 2 : 0)) + (Bit(2) ? 3 : 0)));
}

#include "identifier_of.inc"

}  // namespace DEC2DZarn
