// Written by decoder/core/src/gen_symbologies.py from decoder/core/src/symbologies.def: edit that and run the script.
// The two-dimensional families whose option objects differ only in their settings nodes: each reads
// read/KEY, string/KEY and fixed_length/KEY, some a second switch of their own. Included by
// formatting/symbology.h where TwoDimensionalSymbol is known.
#pragma once

class CodablockFSymbol : public TwoDimensionalSymbol {
 public:
  CodablockFSymbol();
};

class DatamatrixSymbol : public TwoDimensionalSymbol {
 public:
  DatamatrixSymbol();
  virtual bool GetEcc200Enable() { return GetEnable(); }
  virtual bool GetEcc000Enable() { return false; }  // a switch no label of this family follows
  bool IsEnabled() override { return GetEcc200Enable() || GetEcc000Enable(); }
};

class AztecSymbol : public TwoDimensionalSymbol {
 public:
  AztecSymbol();
  virtual bool GetAztecEnable() { return GetEnable(); }
  virtual bool GetAztecRunesEnable() { return Flag(also_); }
  bool IsEnabled() override { return GetAztecEnable() || GetAztecRunesEnable(); }

 private:
  Handle const* also_;
};

class ChineseSensibleSymbol : public TwoDimensionalSymbol {
 public:
  ChineseSensibleSymbol();
};

class QRSymbol : public TwoDimensionalSymbol {
 public:
  QRSymbol();
  virtual bool GetQrEnable() { return GetEnable(); }
  virtual bool GetMqrEnable() { return Flag(also_); }
  bool IsEnabled() override { return GetQrEnable() || GetMqrEnable(); }

 private:
  Handle const* also_;
};

class MaxiSymbol : public TwoDimensionalSymbol {
 public:
  MaxiSymbol();
};

class PDF417Symbol : public TwoDimensionalSymbol {
 public:
  PDF417Symbol();
};

class MicroPDF417Symbol : public TwoDimensionalSymbol {
 public:
  MicroPDF417Symbol();
};

class DotCodeSymbol : public TwoDimensionalSymbol {
 public:
  DotCodeSymbol();
};

// The families' objects, as members of SymbologyObjects: X(class, member).
#define READERD_TWO_DIMENSIONAL_FAMILIES(X) \
  X(CodablockFSymbol, codablockfSymbol) \
  X(DatamatrixSymbol, datamatrixSymbol) \
  X(AztecSymbol, aztecSymbol) \
  X(ChineseSensibleSymbol, chineseSensibleSymbol) \
  X(QRSymbol, qrSymbol) \
  X(MaxiSymbol, maxiSymbol) \
  X(PDF417Symbol, pdf417Symbol) \
  X(MicroPDF417Symbol, mpdf417Symbol) \
  X(DotCodeSymbol, dotCodeSymbol)
