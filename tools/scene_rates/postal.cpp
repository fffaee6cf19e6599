// The eight postal codes. Sizes are pixels per bar pitch (zint draws a bar and a gap of one module each).
#include <zint.h>

#include "rates.h"

namespace rates {
namespace {

// Registers one family per postal symbology during static initialisation. Postal() joins a family
// name, a read setting and a zint symbology with a list of payloads, and its make lambda pairs
// payload i with a size. A payload keeps the data given to zint apart from the text expected from
// the reader, because some of these codes are sent differently from how they are entered.
struct Payload {
  const char* data;
  const char* expected;
};

Family Postal(const char* name, const char* setting, int symbology, std::vector<Payload> payloads) {
  Family f;
  f.name = name;
  f.settings = std::string("\"read\":{\"") + setting + "\":true}";
  f.sizes = {3, 3.5, 4, 5, 6, 8};
  f.samples = static_cast<int>(payloads.size());
  f.make = [symbology, payloads](int i, double size) {
    Sample s;
    s.options.symbology = symbology;
    s.options.data = payloads[i].data;
    // The pitch spans two modules, so a size of 3 gives modules of 1.5 pixels.
    s.options.module = size / 2;
    s.options.quiet_zone = 8;
    s.expected = payloads[i].expected;
    return s;
  };
  return f;
}

// The check digit zint adds to the bars is not part of the expected text.
const Register postnet{Postal("postnet", "postnet", BARCODE_POSTNET,
                              {{"12345678901", "12345678901"}, {"55431", "55431"}, {"987654321", "987654321"}})};
const Register planet{Postal("planet", "planet", BARCODE_PLANET,
                             {{"12345678901", "12345678901"}, {"4012345678901", "4012345678901"}})};
const Register japan{Postal("japan_post", "japanese_postal", BARCODE_JAPANPOST, {{"15400233-16-4-205", "15400233-16-4-205"}})};
const Register kix{Postal("kix", "netherlands_kix", BARCODE_KIX,
                          {{"1231FZ13XHS", "1231FZ13XHS"}, {"2500GG30250", "2500GG30250"}, {"3500AB123", "3500AB123"},
                           {"1012AB78X3A", "1012AB78X3A"}})};
// The expected text starts with the format control code zint picks from the data's length: 8
// digits get 11 and 13 digits get 59, so 96184209 becomes 1196184209.
const Register australia{Postal("australia_post", "australian_postal", BARCODE_AUSPOST,
                                {{"96184209", "1196184209"}, {"5912345678123", "595912345678123"}, {"39987520", "1139987520"}})};
const Register rm4scc{Postal("rm4scc", "uk_postal_customer_code", BARCODE_RM4SCC,
                             {{"LU178XE1AD", "LU178XE1AD"}, {"SN34RD1A", "SN34RD1A"}, {"W1J0TR01", "W1J0TR01"}})};
// The hyphen only parts the tracking code from the routing code for zint; the expected text runs
// both together.
const Register imail{Postal("intelligent_mail", "intelligent_mail_barcode", BARCODE_USPS_IMAIL,
                            {{"01234567094987654321-01234567891", "0123456709498765432101234567891"},
                             {"00040123456200800001-987654321", "00040123456200800001987654321"}})};
// The 25 characters entered are expected back padded with a space to 26, so the trailing space
// must stay.
const Register mailmark{Postal("mailmark", "uk_postal_mail_mark", BARCODE_MAILMARK,
                               {{"11210012341234567AB19XY1A", "11210012341234567AB19XY1A "}})};

}  // namespace
}  // namespace rates
