// The GS1 application identifiers: the formatter's identifier table as the system has always had
// it, then the identifiers of GS1's General Specifications (Release 25.0, January 2025) it lacked.
// Where the two disagree the first part stands (252 kept; 423 and 425 one field; 4317, 7009 and
// 8111 as they are here; 7007's second field and 8007 with their lengths).
// tests/decoder/core/gs1_elements_test holds it against those identifiers, written out there.
#include "core/gs1_ai_table.h"

namespace DEC2DZarn {

namespace {

using F = Gs1AiField;
constexpr std::uint8_t N = F::kDigits, X = F::kCharacters, D = F::kDecimal, P = F::kPointDigit,
                       NF = F::kFixedDigits, XF = F::kFixedCharacters, DF = F::kFixedDecimal, DT = F::kDate;
constexpr bool kTail = true;  // the last field may be left out

// {identifier or run prefix, last digit from, to, fields, last field optional}
constexpr Gs1Ai kTable[] = {
    {"00", 0, 0, {{NF, 18}}, false},                           // SSCC
    {"01", 0, 0, {{NF, 14}}, false},                           // GTIN
    {"02", 0, 0, {{NF, 14}}, false},                           // GTIN of contained items
    {"10", 0, 0, {{X, 20}}, false},                            // batch or lot
    {"11", 0, 0, {{DT, 6}}, false},                            // production date
    {"12", 0, 0, {{DT, 6}}, false},                            // due date
    {"13", 0, 0, {{DT, 6}}, false},                            // packaging date
    {"15", 0, 0, {{DT, 6}}, false},                            // best before
    {"16", 0, 0, {{DT, 6}}, false},                            // sell by
    {"17", 0, 0, {{DT, 6}}, false},                            // expiry
    {"20", 0, 0, {{NF, 2}}, false},                            // variant
    {"21", 0, 0, {{X, 20}}, false},                            // serial number
    {"22", 0, 0, {{X, 20}}, false},                            // consumer product variant
    {"235", 0, 0, {{X, 28}}, false},                           // third-party serial extension
    {"240", 0, 0, {{X, 30}}, false},                           // additional product identification
    {"241", 0, 0, {{X, 30}}, false},                           // customer part number
    {"242", 0, 0, {{N, 6}}, false},                            // made-to-order variation
    {"243", 0, 0, {{X, 20}}, false},                           // packaging component number
    {"250", 0, 0, {{X, 30}}, false},                           // secondary serial number
    {"251", 0, 0, {{X, 30}}, false},                           // reference to source entity
    {"252", 0, 0, {{NF, 27}}, false},                          // kept from older tables
    {"253", 0, 0, {{NF, 13}, {X, 17}}, kTail},                 // document type identifier
    {"254", 0, 0, {{X, 20}}, false},                           // location number extension
    {"255", 0, 0, {{NF, 13}, {N, 12}}, kTail},                 // coupon number
    {"30", 0, 0, {{N, 8}}, false},                             // variable count
    {"31", '0', '6', {{P, 1}, {DF, 6}}, false},                // 310d-316d: trade measures
    {"32", '0', '9', {{P, 1}, {DF, 6}}, false},                // 320d-329d
    {"33", '0', '7', {{P, 1}, {DF, 6}}, false},                // 330d-337d: logistic measures
    {"34", '0', '9', {{P, 1}, {DF, 6}}, false},                // 340d-349d
    {"35", '0', '7', {{P, 1}, {DF, 6}}, false},                // 350d-357d
    {"36", '0', '9', {{P, 1}, {DF, 6}}, false},                // 360d-369d
    {"37", 0, 0, {{N, 8}}, false},                             // count of trade items
    {"390", 0, 0, {{P, 1}, {D, 15}}, false},                   // amount payable
    {"391", 0, 0, {{P, 1}, {NF, 3}, {D, 15}}, false},          // amount payable with currency
    {"392", 0, 0, {{P, 1}, {D, 15}}, false},                   // price of a variable measure item
    {"393", 0, 0, {{P, 1}, {NF, 3}, {D, 15}}, false},          // that price with currency
    {"394", 0, 0, {{P, 1}, {DF, 4}}, false},                   // percentage discount of a coupon
    {"395", 0, 0, {{P, 1}, {DF, 6}}, false},                   // price per unit of measure
    {"400", 0, 0, {{X, 30}}, false},                           // customer's purchase order
    {"401", 0, 0, {{X, 30}}, false},                           // consignment number
    {"402", 0, 0, {{NF, 17}}, false},                          // shipment number
    {"403", 0, 0, {{X, 30}}, false},                           // routing code
    {"41", '0', '7', {{NF, 13}}, false},                       // 410-417: location numbers
    {"420", 0, 0, {{X, 20}}, false},                           // ship-to postal code
    {"421", 0, 0, {{NF, 3}, {X, 9}}, false},                   // ship-to postal code with country
    {"422", 0, 0, {{NF, 3}}, false},                           // country of origin
    {"423", 0, 0, {{N, 15}}, false},                           // countries of initial processing
    {"424", 0, 0, {{NF, 3}}, false},                           // country of processing
    {"425", 0, 0, {{N, 15}}, false},                           // countries of disassembly
    {"426", 0, 0, {{NF, 3}}, false},                           // country of the full process chain
    {"427", 0, 0, {{X, 3}}, false},                            // country subdivision of origin
    {"430", '0', '1', {{X, 35}}, false},                       // ship-to company, contact
    {"430", '2', '6', {{X, 70}}, false},                       // ship-to address lines to region
    {"4307", 0, 0, {{XF, 2}}, false},                          // ship-to country
    {"4308", 0, 0, {{X, 30}}, false},                          // ship-to telephone
    {"431", '0', '1', {{X, 35}}, false},                       // return-to company, contact
    {"431", '2', '6', {{X, 70}}, false},                       // return-to address lines to region
    {"4317", 0, 0, {{X, 2}}, false},                           // return-to country
    {"4318", 0, 0, {{X, 20}}, false},                          // return-to postal code
    {"4319", 0, 0, {{X, 30}}, false},                          // return-to telephone
    {"4320", 0, 0, {{X, 35}}, false},                          // service code description
    {"432", '1', '3', {{NF, 1}}, false},                       // dangerous goods, leave, signature
    {"432", '4', '5', {{NF, 10}}, false},                      // not before, not after delivery
    {"4326", 0, 0, {{NF, 6}}, false},                          // release date
    {"7001", 0, 0, {{NF, 13}}, false},                         // NATO stock number
    {"7002", 0, 0, {{X, 30}}, false},                          // carcasses and cuts classification
    {"7003", 0, 0, {{NF, 10}}, false},                         // expiry date and time
    {"7004", 0, 0, {{N, 4}}, false},                           // active potency
    {"7005", 0, 0, {{X, 12}}, false},                          // catch area
    {"7006", 0, 0, {{DT, 6}}, false},                          // first freeze date
    {"7007", 0, 0, {{DT, 6}, {N, 12}}, kTail},                 // harvest date or dates
    {"7008", 0, 0, {{X, 3}}, false},                           // species for fishery purposes
    {"7009", 0, 0, {{N, 10}}, false},                          // fishing gear type
    {"7010", 0, 0, {{X, 2}}, false},                           // production method
    {"702", '0', '2', {{X, 20}}, false},                       // refurbishment lot to revision status
    {"7023", 0, 0, {{X, 30}}, false},                          // asset identifier of an assembly
    {"703", '0', '9', {{NF, 3}, {X, 27}}, false},              // processor with country
    {"7040", 0, 0, {{NF, 1}, {XF, 3}}, false},                 // unit identifier extension
    {"71", '0', '4', {{X, 20}}, false},                        // 710-714: healthcare reimbursement
    {"723", '0', '9', {{XF, 2}, {X, 28}}, false},              // certification reference
    {"7240", 0, 0, {{X, 20}}, false},                          // protocol
    {"8001", 0, 0, {{NF, 14}}, false},                         // roll products
    {"8002", 0, 0, {{X, 20}}, false},                          // cellular mobile telephone identifier
    {"8003", 0, 0, {{NF, 14}, {X, 16}}, kTail},                // returnable asset identifier
    {"8004", 0, 0, {{X, 30}}, false},                          // individual asset identifier
    {"8005", 0, 0, {{NF, 6}}, false},                          // price per unit of measure
    {"8006", 0, 0, {{NF, 14}, {NF, 2}, {NF, 2}}, false},       // piece of a trade item
    {"8007", 0, 0, {{X, 30}}, false},                          // international bank account number
    {"8008", 0, 0, {{NF, 8}, {N, 4}}, kTail},                  // date and time of production
    {"8009", 0, 0, {{X, 50}}, false},                          // optically readable sensor indicator
    {"8010", 0, 0, {{X, 30}}, false},                          // component or part identifier
    {"8011", 0, 0, {{N, 12}}, false},                          // its serial number
    {"8012", 0, 0, {{X, 20}}, false},                          // software version
    {"8013", 0, 0, {{X, 25}}, false},                          // global model number
    {"8017", 0, 0, {{NF, 18}}, false},                         // service relation number, provider
    {"8018", 0, 0, {{NF, 18}}, false},                         // service relation number, recipient
    {"8019", 0, 0, {{N, 10}}, false},                          // service relation instance number
    {"8020", 0, 0, {{X, 25}}, false},                          // payment slip reference
    {"8026", 0, 0, {{NF, 14}, {NF, 2}, {NF, 2}}, false},       // piece of a trade item contained
    {"8100", 0, 0, {{NF, 1}, {NF, 5}}, false},                 // coupon extended codes
    {"8101", 0, 0, {{NF, 1}, {NF, 5}, {NF, 4}}, false},
    {"8102", 0, 0, {{NF, 1}, {NF, 1}}, false},
    {"8110", 0, 0, {{X, 70}}, false},                          // coupon code
    {"8111", 0, 0, {{N, 4}}, false},                           // loyalty points of a coupon
    {"8112", 0, 0, {{X, 70}}, false},                          // paperless coupon code
    {"8200", 0, 0, {{X, 70}}, false},                          // extended packaging URL
    {"90", 0, 0, {{X, 30}}, false},                            // agreed between partners
    {"9", '1', '9', {{X, 90}}, false},                         // 91-99: company internal

    // GS1's newer identifiers.
    {"03", 0, 0, {{NF, 14}}, false},                           // GTIN of a made-to-order item
    {"4309", 0, 0, {{NF, 20}}, false},                         // ship-to geolocation
    {"433", '0', '3', {{NF, 6}, {X, 1}}, kTail},               // maximum, minimum temperatures (minus sign)
    {"7011", 0, 0, {{DT, 6}, {N, 4}}, kTail},                  // test by date, and time
    {"7041", 0, 0, {{X, 4}}, false},                           // unit of freight type
    {"71", '5', '7', {{X, 20}}, false},                        // 715-717: healthcare reimbursement
    {"7241", 0, 0, {{NF, 2}}, false},                          // AIDC media type
    {"7242", 0, 0, {{X, 25}}, false},                          // version control number
    {"7250", 0, 0, {{NF, 8}}, false},                          // date of birth, with the century
    {"7251", 0, 0, {{NF, 12}}, false},                         // date and time of birth
    {"7252", 0, 0, {{NF, 1}}, false},                          // biological sex
    {"725", '3', '4', {{X, 40}}, false},                       // family name, given name
    {"7255", 0, 0, {{X, 10}}, false},                          // name suffix
    {"7256", 0, 0, {{X, 90}}, false},                          // full name
    {"7257", 0, 0, {{X, 70}}, false},                          // address
    {"7258", 0, 0, {{NF, 1}, {XF, 1}, {NF, 1}}, false},        // birth sequence of a baby
    {"7259", 0, 0, {{X, 40}}, false},                          // baby's family name
    {"8014", 0, 0, {{X, 25}}, false},                          // medical device model
    {"8030", 0, 0, {{X, 90}}, false},                          // digital signature
};

}  // namespace

const Gs1Ai* Gs1AiTable(unsigned& count) {
  count = sizeof kTable / sizeof kTable[0];
  return kTable;
}

}  // namespace DEC2DZarn
