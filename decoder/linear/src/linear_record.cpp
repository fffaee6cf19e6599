/*
 * Turns the property record, whose settings mostly sit behind handles, into a LinearProperty
 * grouped by decoder family. Ref wraps a handle together with Resolve, while three switches go in
 * as constants by the address of their field in the record. The groups are filled by position with
 * entries of like type, so two swapped lines still compile and quietly exchange two settings. Keep
 * each list in the order its settings type expects.
 */
#include "linear/linear_record.h"

namespace DEC2DZarn {

namespace {

// The cast puts back the type that the const void* parameter drops. Nothing checks it, so this
// function may be paired with a Handle pointer and no other kind.
const void* Resolve(const void* handle) { return CurrentValue(static_cast<const Handle*>(handle)); }

// A null handle gives a default SettingRef without Resolve, so a setting absent from the record
// does not lead to CurrentValue with a null pointer.
SettingRef Ref(const Handle* h) { return h != nullptr ? SettingRef(h, &Resolve) : SettingRef(); }

}  // namespace

LinearProperty LinearPropertyFromRecord(const DEC2DProperty& r) {
  LinearProperty p;
  const DetailOfDecoderGroup& d = r.detailOfDecoder;
  // tuningAlways, the eighth entry, is a plain value in the record, so its address goes in through
  // Constant and Resolve plays no part.
  p.detail = DecoderDetailSettings{Ref(d.barcodeDecodeMode),
                                   Ref(d.enableHighResolutionBarcodeDecoding),
                                   Ref(d.codeSearchMode),
                                   Ref(d.singleLineDirection),
                                   Ref(d.quietZone),
                                   Ref(d.redundancy),
                                   Ref(d.positiveAndNegativeAll1d),
                                   SettingRef::Constant(&d.tuningAlways.value),
                                   Ref(d.all1dCodes)};
  p.code128 = Code128Settings{Ref(r.code128.read), SettingRef::Constant(&r.code128.code128Always.value),
                              Ref(r.code128.smartQuietZoneCheck), Ref(r.code128.fixedLength)};
  // GS1-128 brings a length setting but no read switch here. LinearDecoderSet hands it to the same
  // four decoders as code128 and codablockF, so the three groups belong together.
  p.gs1_128 = Gs1_128Settings{Ref(r.gs1_128.fixedLength)};
  p.codablockF = CodablockFSettings{Ref(r.codablockF.read), Ref(r.codablockF.fixedLength)};
  const Code39Group& c39 = r.code39;
  // The constant sits ninth, between trioptic and fixedLength. The length comes before the quiet
  // zone check here, the reverse of Code 128 and Code 93.
  p.code39 = Code39Settings{Ref(c39.code39),
                            Ref(c39.enableFullAscii),
                            Ref(c39.enableItalianPharmaceutical),
                            Ref(c39.checkCheckDigit),
                            Ref(c39.transmitCheckDigit),
                            Ref(c39.transmitStartStop),
                            Ref(c39.transmitAForItalianPharmaceutical),
                            Ref(c39.trioptic),
                            SettingRef::Constant(&c39.code39Always.value),
                            Ref(c39.fixedLength),
                            Ref(c39.smartQuietZoneCheck)};
  // This one group feeds both code93_ and code93Negative_, so a change here reaches both decoders.
  p.code93 = Code93Settings{Ref(r.code93.read), Ref(r.code93.checkCheckDigit), Ref(r.code93.smartQuietZoneCheck),
                            Ref(r.code93.fixedLength)};
  const CodabarGroup& cb = r.codabar;
  // The four check digit tables follow checkDigitType in the order 7DR, 7DSR, 9DR, 9DSR. Both
  // Codabar decoders, near and far, are built from this group.
  p.codabar = CodabarSettings{Ref(cb.read),
                              Ref(cb.enableAbcCx),
                              Ref(cb.checkCheckDigit),
                              Ref(cb.transmitCheckDigit),
                              Ref(cb.spaceInsertion),
                              Ref(cb.transmitStartAndStop),
                              Ref(cb.intercharacterGapCheck),
                              Ref(cb.checkDigitType),
                              Ref(cb.checkDigit7drCharacterTable),
                              Ref(cb.checkDigit7dsrCharacterTable),
                              Ref(cb.checkDigit9drCharacterTable),
                              Ref(cb.checkDigit9dsrCharacterTable),
                              Ref(cb.smartQuietZoneCheck),
                              Ref(cb.fixedLength)};
  // Six record groups merge into one list of 29 entries for a single decoder. The six read
  // switches come first, then the options in a different symbology order: interleaved, industrial,
  // matrix, IATA, S-Code, Chinese Post. Interleaved also puts fixedLength before its quiet zone
  // check, where industrial, matrix, IATA and S-Code put it after. Chinese Post adds just the
  // quiet zone check.
  p.twoOfFive = TwoOfFiveSettings{Ref(r.industrial2of5.read),
                                  Ref(r.interleaved2of5.read),
                                  Ref(r.scode.read),
                                  Ref(r.iata.read),
                                  Ref(r.matrix2of5.read),
                                  Ref(r.chinesePostMatrix2of5.read),
                                  Ref(r.interleaved2of5.checkCheckDigit),
                                  Ref(r.interleaved2of5.transmitCheckDigit),
                                  Ref(r.interleaved2of5.fixedLength),
                                  Ref(r.interleaved2of5.checkDigitType),
                                  Ref(r.interleaved2of5.smartQuietZoneCheck),
                                  Ref(r.industrial2of5.checkCheckDigit),
                                  Ref(r.industrial2of5.transmitCheckDigit),
                                  Ref(r.industrial2of5.smartQuietZoneCheck),
                                  Ref(r.industrial2of5.fixedLength),
                                  Ref(r.matrix2of5.checkCheckDigit),
                                  Ref(r.matrix2of5.transmitCheckDigit),
                                  Ref(r.matrix2of5.smartQuietZoneCheck),
                                  Ref(r.matrix2of5.fixedLength),
                                  Ref(r.iata.checkCheckDigit),
                                  Ref(r.iata.transmitCheckDigit),
                                  Ref(r.iata.smartQuietZoneCheck),
                                  Ref(r.iata.fixedLength),
                                  Ref(r.scode.transmitAsInterleaved2of5),
                                  Ref(r.scode.checkCheckDigit),
                                  Ref(r.scode.transmitCheckDigit),
                                  Ref(r.scode.smartQuietZoneCheck),
                                  Ref(r.scode.fixedLength),
                                  Ref(r.chinesePostMatrix2of5.smartQuietZoneCheck)};
  p.code11 = Code11Settings{Ref(r.code11.read), Ref(r.code11.checkCheckDigit), Ref(r.code11.transmitCheckDigit),
                            Ref(r.code11.smartQuietZoneCheck), Ref(r.code11.fixedLength)};
  // No checkCheckDigit is passed here, unlike Code 11 above and MSI below, so the second entry is
  // already transmitCheckDigit and the positions do not line up with theirs.
  p.ukPlessey = UKPlesseySettings{Ref(r.ukPlessey.read),        Ref(r.ukPlessey.transmitCheckDigit),
                                  Ref(r.ukPlessey.enableInsertSpace), Ref(r.ukPlessey.convertAToX),
                                  Ref(r.ukPlessey.smartQuietZoneCheck), Ref(r.ukPlessey.fixedLength)};
  p.msiPlessey = MSIPlesseySettings{Ref(r.msiPlessey.read), Ref(r.msiPlessey.checkCheckDigit),
                                    Ref(r.msiPlessey.transmitCheckDigit), Ref(r.msiPlessey.smartQuietZoneCheck),
                                    Ref(r.msiPlessey.fixedLength)};
  p.telepen = TelepenSettings{Ref(r.telepen.read), Ref(r.telepen.enableAsciiOutputMode),
                              Ref(r.telepen.smartQuietZoneCheck), Ref(r.telepen.fixedLength)};
  const KoreanPostalGroup& kp = r.koreanPostal;
  // This group has no fixedLength, but carries its own two direction switches, upside down and
  // backward.
  p.koreanPostal = KoreanPostalSettings{Ref(kp.read),
                                        Ref(kp.transmitCheckDigit),
                                        Ref(kp.transmitDash),
                                        Ref(kp.enableUpsideDownReading),
                                        Ref(kp.enableBackwardScanning),
                                        Ref(kp.smartQuietZoneCheck)};
  p.pdf417 = Pdf417Settings{Ref(r.pdf417.read)};
  const UpcAGroup& ua = r.upcA;
  const UpcEGroup& ue = r.upcE;
  const Ean13Group& e13 = r.ean13;
  const Ean8Group& e8 = r.ean8;
  // Four record groups are laid end to end: 6 entries from UPC-A, 9 from UPC-E, 12 from EAN-13 and
  // 4 from EAN-8, 31 in all. UPC-E holds two triples of base, Addon2 and Addon5, the second for
  // upcE1. The quiet zone check comes from UPC-A alone.
  p.wpc = WpcSettings{Ref(ua.upcA),           Ref(ua.upcAAddon2),          Ref(ua.upcAAddon5),
                      Ref(ua.transmitLeadingDigit), Ref(ua.transmitCheckDigit), Ref(ua.smartQuietZoneCheck),
                      Ref(ue.upcE),           Ref(ue.upcEAddon2),          Ref(ue.upcEAddon5),
                      Ref(ue.upcE1),          Ref(ue.upcE1Addon2),         Ref(ue.upcE1Addon5),
                      Ref(ue.transmitLeadingDigit), Ref(ue.transmitCheckDigit), Ref(ue.transmitAsUpcA),
                      Ref(e13.ean13),         Ref(e13.ean13Addon2),        Ref(e13.ean13Addon5),
                      Ref(e13.transmitCheckDigit), Ref(e13.enableIsbn),    Ref(e13.enableIssn),
                      Ref(e13.enableIsmn),    Ref(e13.forcedAddon2Headers), Ref(e13.forcedAddon5Headers),
                      Ref(e13.enableForcedAddon1), Ref(e13.enableForcedAddon2), Ref(e13.enable),
                      Ref(e8.ean8),           Ref(e8.ean8Addon2),          Ref(e8.ean8Addon5),
                      Ref(e8.transmitCheckDigit)};
  const Gs1DataBarGroup& db = r.gs1DataBar;
  // The switch for Limited stands sixth, after fixedLength, apart from the other two read
  // switches. rss_ and rssLimited_ are both built from this group.
  p.dataBar = DataBarSettings{Ref(db.gs1Databar), Ref(db.gs1DatabarExpanded), Ref(db.transmitCheckDigit),
                              Ref(db.transmitApplicationIdentifier), Ref(db.fixedLength), Ref(db.gs1DatabarLimited),
                              Ref(db.enableProtectionForUpcA)};
  // The position in this array becomes the index in readSwitches: code39 is 12, trioptic 13, iata
  // 28 and codablockF, the last, 38. Inserting a line in the middle shifts the later indices. With
  // fewer entries than kReadSwitches the rest would be null, while more would not compile. Several
  // postal codes, such as postnet and planet, appear here although they have no settings group
  // above.
  const Handle* const reads[LinearProperty::kReadSwitches] = {
      r.upcA.upcA, r.upcA.upcAAddon2, r.upcA.upcAAddon5, r.upcE.upcE, r.upcE.upcEAddon2, r.upcE.upcEAddon5,
      r.ean13.ean13, r.ean13.ean13Addon2, r.ean13.ean13Addon5, r.ean8.ean8, r.ean8.ean8Addon2, r.ean8.ean8Addon5,
      r.code39.code39, r.code39.trioptic, r.codabar.read, r.industrial2of5.read, r.interleaved2of5.read, r.scode.read,
      r.matrix2of5.read, r.koreanPostal.read, r.intelligentMail.read, r.netherlandsKix.read, r.japanesePostal.read,
      r.postnet.read, r.australianPostal.read, r.planet.read, r.ukPostalCustomerCode.read, r.ukPostalMailMark.read,
      r.iata.read, r.msiPlessey.read, r.telepen.read, r.ukPlessey.read, r.code128.read, r.code93.read,
      r.code11.read, r.gs1DataBar.gs1Databar, r.gs1DataBar.gs1DatabarLimited, r.gs1DataBar.gs1DatabarExpanded,
      r.codablockF.read,
  };
  // Ref turns null entries into default SettingRefs, as in the groups above. The code39 handle,
  // for example, is wrapped twice, once in p.code39 and once at index 12, so both refer to the
  // same setting.
  for (unsigned i = 0; i < LinearProperty::kReadSwitches; ++i) p.readSwitches[i] = Ref(reads[i]);
  return p;
}

}  // namespace DEC2DZarn
