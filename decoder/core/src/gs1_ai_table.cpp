// The GS1 application identifiers: data length and kind of each (tests/decoder/core/gs1_elements_test
// holds it against an encoder's own table).
#include "core/gs1_elements.h"

namespace DEC2DZarn {

namespace {

using K = Gs1AiFormat::Kind;
constexpr K N = Gs1AiFormat::kDigits;
constexpr K X = Gs1AiFormat::kCharacters;
constexpr K D = Gs1AiFormat::kDate;

// {prefix, next digit from, to, min, max, kind, leading digits, decimal point up to}
constexpr Gs1AiFormat kFormats[] = {
    {"00", 0, 0, 18, 18, N, 0, 0},       // SSCC
    {"01", 0, 0, 14, 14, N, 0, 0},       // GTIN
    {"02", 0, 0, 14, 14, N, 0, 0},       // GTIN of contained items
    {"10", 0, 0, 1, 20, X, 0, 0},        // batch or lot
    {"11", 0, 0, 6, 6, D, 0, 0},         // production date
    {"12", 0, 0, 6, 6, D, 0, 0},         // due date
    {"13", 0, 0, 6, 6, D, 0, 0},         // packaging date
    {"15", 0, 0, 6, 6, D, 0, 0},         // best before
    {"16", 0, 0, 6, 6, D, 0, 0},         // sell by
    {"17", 0, 0, 6, 6, D, 0, 0},         // expiry
    {"20", 0, 0, 2, 2, N, 0, 0},         // variant
    {"21", 0, 0, 1, 20, X, 0, 0},        // serial number
    {"22", 0, 0, 1, 20, X, 0, 0},        // consumer product variant
    {"235", 0, 0, 1, 28, X, 0, 0},       // third-party serial extension
    {"240", 0, 0, 1, 30, X, 0, 0},       // additional product identification
    {"241", 0, 0, 1, 30, X, 0, 0},       // customer part number
    {"242", 0, 0, 1, 6, N, 0, 0},        // made-to-order variation
    {"243", 0, 0, 1, 20, X, 0, 0},       // packaging component number
    {"250", 0, 0, 1, 30, X, 0, 0},       // secondary serial number
    {"251", 0, 0, 1, 30, X, 0, 0},       // reference to source entity
    {"253", 0, 0, 13, 30, X, 13, 0},     // document type identifier
    {"254", 0, 0, 1, 20, X, 0, 0},       // location number extension
    {"255", 0, 0, 13, 25, N, 0, 0},      // coupon number
    {"30", 0, 0, 1, 8, N, 0, 0},         // variable count
    {"31", '0', '6', 6, 6, N, 0, '5'},   // 310n-316n: trade measures, n the decimal point
    {"32", '0', '9', 6, 6, N, 0, '5'},   // 320n-329n
    {"33", '0', '7', 6, 6, N, 0, '5'},   // 330n-337n: logistic measures
    {"34", '0', '9', 6, 6, N, 0, '5'},   // 340n-349n
    {"35", '0', '7', 6, 6, N, 0, '5'},   // 350n-357n
    {"36", '0', '9', 6, 6, N, 0, '5'},   // 360n-369n
    {"37", 0, 0, 1, 8, N, 0, 0},         // count of trade items
    {"39", '0', '0', 1, 15, N, 0, '9'},  // amount payable
    {"39", '1', '1', 4, 18, N, 0, '9'},  // amount payable with currency
    {"39", '2', '2', 1, 15, N, 0, '9'},  // price of a variable measure item
    {"39", '3', '3', 4, 18, N, 0, '9'},  // that price with currency
    {"39", '4', '4', 4, 4, N, 0, '3'},   // percentage discount of a coupon
    {"39", '5', '5', 6, 6, N, 0, '5'},   // price per unit of measure
    {"400", 0, 0, 1, 30, X, 0, 0},       // customer's purchase order
    {"401", 0, 0, 1, 30, X, 0, 0},       // consignment number
    {"402", 0, 0, 17, 17, N, 0, 0},      // shipment number
    {"403", 0, 0, 1, 30, X, 0, 0},       // routing code
    {"41", '0', '7', 13, 13, N, 0, 0},   // 410-417: location numbers
    {"420", 0, 0, 1, 20, X, 0, 0},       // ship-to postal code
    {"421", 0, 0, 4, 12, X, 3, 0},       // ship-to postal code with country
    {"422", 0, 0, 3, 3, N, 0, 0},        // country of origin
    {"423", 0, 0, 3, 15, N, 0, 0},       // countries of initial processing
    {"424", 0, 0, 3, 3, N, 0, 0},        // country of processing
    {"425", 0, 0, 3, 15, N, 0, 0},       // countries of disassembly
    {"426", 0, 0, 3, 3, N, 0, 0},        // country of the full process chain
    {"427", 0, 0, 1, 3, X, 0, 0},        // country subdivision of origin
    {"430", '0', '1', 1, 35, X, 0, 0},   // ship-to company, contact
    {"430", '2', '6', 1, 70, X, 0, 0},   // ship-to address lines, suburb, locality, region
    {"4307", 0, 0, 2, 2, X, 0, 0},       // ship-to country
    {"4308", 0, 0, 1, 30, X, 0, 0},      // ship-to telephone
    {"4309", 0, 0, 20, 20, N, 0, 0},     // ship-to geolocation
    {"431", '0', '1', 1, 35, X, 0, 0},   // return-to company, contact
    {"431", '2', '6', 1, 70, X, 0, 0},   // return-to address lines, suburb, locality, region
    {"4317", 0, 0, 2, 2, X, 0, 0},       // return-to country
    {"4318", 0, 0, 1, 20, X, 0, 0},      // return-to postal code
    {"4319", 0, 0, 1, 30, X, 0, 0},      // return-to telephone
    {"4320", 0, 0, 1, 35, X, 0, 0},      // service code description
    {"432", '1', '3', 1, 1, N, 0, 0},    // dangerous goods, leave authorised, signature required
    {"432", '4', '5', 10, 10, N, 0, 0},  // not before, not after delivery date and time
    {"4326", 0, 0, 6, 6, D, 0, 0},       // release date
    {"433", '0', '3', 6, 7, X, 6, 0},    // maximum and minimum temperatures (an optional minus sign)
    {"7001", 0, 0, 13, 13, N, 0, 0},     // NATO stock number
    {"7002", 0, 0, 1, 30, X, 0, 0},      // meat carcasses and cuts classification
    {"7003", 0, 0, 10, 10, N, 0, 0},     // expiry date and time
    {"7004", 0, 0, 1, 4, N, 0, 0},       // active potency
    {"7005", 0, 0, 1, 12, X, 0, 0},      // catch area
    {"7006", 0, 0, 6, 6, D, 0, 0},       // first freeze date
    {"7007", 0, 0, 6, 12, D, 0, 0},      // harvest date or dates
    {"7008", 0, 0, 1, 3, X, 0, 0},       // species for fishery purposes
    {"7009", 0, 0, 1, 10, X, 0, 0},      // fishing gear type
    {"7010", 0, 0, 1, 2, X, 0, 0},       // production method
    {"7011", 0, 0, 6, 10, D, 0, 0},      // test by date
    {"702", '0', '2', 1, 20, X, 0, 0},   // refurbishment lot, functional status, revision status
    {"7023", 0, 0, 1, 30, X, 0, 0},      // asset identifier of an assembly
    {"703", '0', '9', 4, 30, X, 3, 0},   // processor with country
    {"7040", 0, 0, 4, 4, X, 1, 0},       // unit identifier extension
    {"7041", 0, 0, 1, 4, X, 0, 0},       // unit of freight type
    {"71", '0', '6', 1, 20, X, 0, 0},    // 710-716: national healthcare reimbursement numbers
    {"723", '0', '9', 3, 30, X, 0, 0},   // certification reference
    {"7240", 0, 0, 1, 20, X, 0, 0},      // protocol
    {"7241", 0, 0, 2, 2, N, 0, 0},       // AIDC media type
    {"7242", 0, 0, 1, 25, X, 0, 0},      // version control number
    {"7250", 0, 0, 8, 8, N, 0, 0},       // date of birth
    {"7251", 0, 0, 12, 12, N, 0, 0},     // date and time of birth
    {"7252", 0, 0, 1, 1, N, 0, 0},       // biological sex
    {"725", '3', '4', 1, 40, X, 0, 0},   // family name, given name
    {"7255", 0, 0, 1, 10, X, 0, 0},      // name suffix
    {"7256", 0, 0, 1, 90, X, 0, 0},      // full name
    {"7257", 0, 0, 1, 70, X, 0, 0},      // address
    {"7258", 0, 0, 3, 3, X, 1, 0},       // baby birth sequence
    {"7259", 0, 0, 1, 40, X, 0, 0},      // baby of family name
    {"8001", 0, 0, 14, 14, N, 0, 0},     // roll products
    {"8002", 0, 0, 1, 20, X, 0, 0},      // cellular mobile telephone identifier
    {"8003", 0, 0, 14, 30, X, 14, 0},    // returnable asset identifier
    {"8004", 0, 0, 1, 30, X, 0, 0},      // individual asset identifier
    {"8005", 0, 0, 6, 6, N, 0, 0},       // price per unit of measure
    {"8006", 0, 0, 18, 18, N, 0, 0},     // piece of a trade item
    {"8007", 0, 0, 1, 34, X, 0, 0},      // international bank account number
    {"8008", 0, 0, 8, 12, N, 0, 0},      // date and time of production
    {"8009", 0, 0, 1, 50, X, 0, 0},      // optically readable sensor indicator
    {"8010", 0, 0, 1, 30, X, 0, 0},      // component or part identifier
    {"8011", 0, 0, 1, 12, N, 0, 0},      // its serial number
    {"8012", 0, 0, 1, 20, X, 0, 0},      // software version
    {"8013", 0, 0, 1, 25, X, 0, 0},      // global model number
    {"8014", 0, 0, 1, 25, X, 0, 0},      // medical device model
    {"8017", 0, 0, 18, 18, N, 0, 0},     // service relation number, provider
    {"8018", 0, 0, 18, 18, N, 0, 0},     // service relation number, recipient
    {"8019", 0, 0, 1, 10, N, 0, 0},      // service relation instance number
    {"8020", 0, 0, 1, 25, X, 0, 0},      // payment slip reference
    {"8026", 0, 0, 18, 18, N, 0, 0},     // piece of a trade item contained
    {"8030", 0, 0, 1, 90, X, 0, 0},      // digital signature
    {"8110", 0, 0, 1, 70, X, 0, 0},      // coupon code
    {"8111", 0, 0, 4, 4, N, 0, 0},       // loyalty points of a coupon
    {"8112", 0, 0, 1, 70, X, 0, 0},      // paperless coupon code
    {"8200", 0, 0, 1, 70, X, 0, 0},      // extended packaging URL
    {"90", 0, 0, 1, 30, X, 0, 0},        // agreed between partners
    {"9", '1', '9', 1, 90, X, 0, 0},     // 91-99: company internal
};

}  // namespace

const Gs1AiFormat* Gs1AiFormats(unsigned& count) {
  count = sizeof kFormats / sizeof kFormats[0];
  return kFormats;
}

}  // namespace DEC2DZarn
