// The shape of the settings tree as its handles show it: counts, child order, keys, records.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tree_support.h"

namespace tree_test {
namespace tree_structure_test {
namespace {

// Visits every handle below the root with its path.
void Walk(CommonPropertyHandle const& node, std::string const& path,
          std::function<void(CommonPropertyHandle const&, std::string const&)> const& visit) {
  // Pre-order walk in child order. The starting node itself is not visited, so callers that need
  // the root must handle it themselves.
  for (CommonPropertyHandle* c : Children(node)) {
    // Starting from an empty path, the first level becomes /read and the next /read/upc_a, the
    // same form that Find takes.
    std::string p = path + "/" + c->Key();
    visit(*c, p);
    Walk(*c, p, visit);
  }
}

// Totals over the whole tree. Adding, removing or re-kinding one setting changes at least one of
// them, so the figures have to be updated together with the tree.
TEST(SettingsTree, WholeTreeFigures) {
  std::map<std::string, int> nodes, props;
  // Walk leaves out the root, so it is entered by hand; without this line the banked nodes would
  // come to 429.
  nodes["banked"] = 1;  // the root
  std::size_t longestKey = 0, longestPath = 0;
  Walk(Settings().Tree(), "", [&](CommonPropertyHandle const& h, std::string const& path) {
    Kind k = KindOf(h);
    (k.node ? nodes : props)[k.kind]++;
    longestKey = std::max(longestKey, std::strlen(h.Key()));
    // Includes the slash before each key, so /bank counts as 5.
    longestPath = std::max(longestPath, path.size());
  });
  // Comparing whole maps also catches a kind that should not occur: a volatile node would add an
  // entry and fail.
  EXPECT_EQ(nodes, (std::map<std::string, int>{{"banked", 430}, {"no-bank", 540}, {"hidden", 2},
                                                {"no-bank-hidden", 9}}));
  EXPECT_EQ(props, (std::map<std::string, int>{{"banked", 1475}, {"no-bank", 1993}, {"hidden", 3},
                                                {"no-bank-hidden", 2}, {"volatile", 2}, {"action", 26}}));
  int nodeCount = 0, propCount = 0;
  for (auto& n : nodes) nodeCount += n.second;
  for (auto& p : props) propCount += p.second;
  // The four node kinds add up to 981 with the root, hence 980 below it.
  EXPECT_EQ(nodeCount - 1, 980);
  EXPECT_EQ(propCount, 3501);
  EXPECT_EQ(longestKey, 57u);
  EXPECT_EQ(longestPath, 125u);
}

// Actions, stored properties and nodes share one list, and its order matters beyond the listing:
// RecordsNestInChildOrder expects offsets to rise in the same order, so moving a stored child here
// goes with moving its bytes in the record.
TEST(SettingsTree, RootListsItsChildrenInterleaved) {
  std::vector<std::string> expected = {
      "good_read_buzzer", "bad_read_buzzer", "good_read_led", "bad_read_led", "serial_trigger_on",
      "serial_trigger_off", "single_vibe", "ack_response", "bank_trigger_on", "set_default",
      "set_custom_default", "regist_as_custom_default", "regist_bank_as_custom_default", "save", "load", "bank",
      "set_default_to_bank", "set_custom_default_to_bank", "set_default_all_bank", "bank_enable",
      "universal_response", "universal_acceptance", "system_time", "interface", "power_management", "read",
      "code", "fixed_length", "character_conversion", "string", "gs1_conversion", "data_edit_programming",
      "indicator", "trigger", "lighting", "shooting", "output_of_image", "camera_param", "br_array",
      "mode_of_output", "factory_automation", "stock_of_image", "minor_adjustment", "test_and_debug",
      "detail_of_decoder", "readable_medium", "tuning", "measure_read_rate_count_one_scan",
      "measure_read_rate_count_one_decode", "measure_read_rate_v", "measure_read_rate_w",
      "measure_symbol_location", "menu_code", "emergency_recovery", "mode_key", "function_key", "watch_dog",
      "compatible_serial_command"};
  EXPECT_EQ(ChildKeys("/"), expected);
}

TEST(SettingsTree, ChildOrderOfLargeNodes) {
  std::vector<std::string> read = ChildKeys("/read");
  // Fatal, because the fixed indexes below, up to 80, are only valid with this size.
  ASSERT_EQ(read.size(), 81u);
  // Hidden properties keep their place among the children, although JSON without the hidden flag
  // leaves them out.
  EXPECT_EQ(read[2], "upc_e1");
  EXPECT_EQ(read[5], "upc_e1_addon2");
  EXPECT_EQ(read[8], "upc_e1_addon5");
  EXPECT_EQ(read[80], "ocrg2_delivery_slips");

  EXPECT_EQ(ChildKeys("/code"),
            (std::vector<std::string>{"upc_a", "upc_e", "ean13", "ean8", "code39", "codabar", "industrial2of5",
                                      "interleaved2of5", "scode", "code128", "code93", "iata", "msi_plessey",
                                      "uk_plessey", "telepen", "code11", "matrix2of5", "korean_postal_authority",
                                      "gs1_databar", "composite", "intelligent_mail_barcode", "postnet", "planet",
                                      "japanese_postal", "netherlands_kix", "uk_postal_customer_code",
                                      "australian_postal", "ocr", "ocrg2"}));
  EXPECT_EQ(ChildKeys("/fixed_length"),
            (std::vector<std::string>{
                "code39", "codabar", "industrial2of5", "interleaved2of5", "code93", "code128", "msi_plessey",
                "gs1_128", "scode", "iata", "uk_plessey", "matrix2of5", "telepen", "code11", "gs1_databar_expanded",
                "composite", "pdf417", "qr_code", "data_matrix", "maxi_code", "aztec_code", "micro_pdf417",
                "codablock_f", "chinese_sensible_code", "dot_code", "ocrb", "ocra", "ms_gothic", "ms_mincho", "e13b",
                "dynamic_font", "ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4", "ocrg2_date", "ocrg2_dot_date",
                "ocrg2_delivery_slips", "prev_date", "next_date", "multi_line_ocr"}));
  EXPECT_EQ(ChildKeys("/fixed_length/multi_line_ocr"),
            (std::vector<std::string>{"first_line", "second_line", "third_line", "fourth_line"}));
  EXPECT_EQ(ChildKeys("/fixed_length/code39"), (std::vector<std::string>{"fix", "range"}));

  std::vector<std::string> sequence = ChildKeys("/lighting/flood_light/light_sequence");
  ASSERT_EQ(sequence.size(), 21u);
  EXPECT_EQ(sequence[3], "for_decoding_without_lighting");
  EXPECT_EQ(sequence[9], "for_decoding_a_fast_moving_symbol_without_light");
  std::vector<std::string> shooting = ChildKeys("/shooting");
  ASSERT_EQ(shooting.size(), 25u);
  EXPECT_EQ(shooting[0], "error");
  // Dropping the first child and the last three from 25 leaves 21, which must be the camera_param
  // children in the same order. A child added to one of the two nodes has to be added to the other
  // at the same position.
  EXPECT_EQ(std::vector<std::string>(shooting.begin() + 1, shooting.end() - 3), ChildKeys("/camera_param"));
  EXPECT_EQ(ChildKeys("/shooting/preliminary_image"),
            (std::vector<std::string>{"for_command_capture", "for_waiting_trigger_for_command_capture",
                                      "for_reading_symbol", "threshold_time_for_image_residue"}));
  EXPECT_EQ(ChildKeys("/code/ocrg2")[3], "enable_json_format");
  EXPECT_EQ(ChildKeys("/string")[3], "add_common");
}

// Callers find the end of the children by the first null, so properties and actions, which have
// none, must answer null already for index 0.
TEST(SettingsTree, ChildIndexPastTheEndIsNull) {
  struct Case {
    char const* path;
    unsigned children;
  } cases[] = {{"/", 58}, {"/read", 81}, {"/code", 29}, {"/minor_adjustment/other", 2}, {"/bank", 0},
               {"/code/upc_a/transmit_check_digit", 0}, {"/good_read_buzzer", 0}};
  for (Case const& c : cases) {
    CommonPropertyHandle* h = Find(c.path);
    ASSERT_NE(h, nullptr) << c.path;
    // With no children, children - 1 would wrap round to UINT_MAX, an index that must give null.
    if (c.children > 0) {
      EXPECT_NE(h->GetChildHandle(c.children - 1), nullptr) << c.path;
    }
    // UINT_MAX covers an index that would turn into -1 if it were treated as signed.
    for (unsigned i : {c.children, c.children + 1, UINT_MAX}) EXPECT_EQ(h->GetChildHandle(i), nullptr) << c.path;
  }
}

TEST(SettingsTree, KeyTableIsSortedByByteValueWithTheEmptyKeyLast) {
  ASSERT_EQ(kNameCount, 818u);
  // Stops before the last entry, which is out of order on purpose: with 818 names the final pair
  // is 815 and 816. Strictly less also rules out duplicate keys.
  for (unsigned i = 0; i + 2 < kNameCount; ++i) {
    EXPECT_LT(std::strcmp(GetName(static_cast<NameID>(i)), GetName(static_cast<NameID>(i + 1))), 0) << i;
  }
  EXPECT_STREQ(GetName(static_cast<NameID>(kNameCount - 1)), "");
  // The identifier has underscores where the key text has hyphens, so one cannot be derived from
  // the other.
  EXPECT_STREQ(GetName(name_top_left_x), "top-left-x");
  // Every handle points at its key in the table: no key text is copied.
  std::map<std::string, char const*> table;
  // Maps each key's text to its address in the table, for the pointer comparisons below.
  for (unsigned i = 0; i < kNameCount; ++i) table[GetName(static_cast<NameID>(i))] = GetName(static_cast<NameID>(i));
  EXPECT_EQ(Settings().Tree().Key(), table[""]);
  Walk(Settings().Tree(), "", [&](CommonPropertyHandle const& h, std::string const& path) {
    // Both sides are char pointers, so EXPECT_EQ compares addresses and an equal text stored
    // elsewhere fails. A key not in the table yields a null pointer from the map and fails too.
    EXPECT_EQ(h.Key(), table[h.Key()]) << path;
  });
}

// Record members follow child order inside their parent's record; actions take no bytes.
TEST(SettingsTree, RecordsNestInChildOrder) {
  configuration::Handle& root = Settings().Tree();
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(root.Address(), 0);
  EXPECT_EQ(root.Length(), sizeof(configuration::Struct));
  // Fifteen children come before bank, yet it starts at offset 0, since they are actions without
  // bytes.
  EXPECT_EQ(Find("/bank")->Address(), 0);
  EXPECT_EQ(Find("/bank")->Length(), 4u);
  // A volatile value is never listed in JSON but still takes up room in the record.
  EXPECT_EQ(Find("/set_default_to_bank")->Length(), 4u);
  // Violations are summed up and checked once at the end, so a failure tells how many there are
  // but not where.
  int problems = 0;
  std::function<void(CommonPropertyHandle const&)> check = [&](CommonPropertyHandle const& node) {
    // Offsets count from the start of the whole record, not from the parent, so a node's first
    // child may begin at the node's own offset.
    long next = node.Address();
    for (CommonPropertyHandle* c : Children(node)) {
      problems += c->Parent() != &node;
      if (c->Length() == 0) {
        problems += c->GetChildHandle(0) != nullptr;  // only actions are empty
        continue;
      }
      // Gaps left by alignment are allowed, overlaps are not. After bank, at offset 0 with 4
      // bytes, next is 4, so set_default_to_bank may start at 4 or later.
      problems += c->Address() < next;
      next = c->Address() + static_cast<long>(c->Length());
      // A child must also end within its parent's bytes.
      problems += next > node.Address() + static_cast<long>(node.Length());
      check(*c);
    }
  };
  check(root);
  EXPECT_EQ(problems, 0);
}

TEST(SettingsTree, NodesOfOneClassAreSeparateObjects) {
  CommonPropertyHandle* lf = Find("/interface/usb_hid/lf_output/enable");
  CommonPropertyHandle* direct = Find("/interface/usb_hid/direct_key_input/enable");
  ASSERT_NE(lf, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_NE(lf->Address(), direct->Address());
  EXPECT_EQ(lf->Parent(), Find("/interface/usb_hid/lf_output"));
  // Same key, different defaults: each object has to carry its own value as well as its own offset
  // and parent.
  EXPECT_EQ(Json(*lf, 0), "false");
  EXPECT_EQ(Json(*direct, 0), "true");
  EXPECT_NE(Find("/code/postnet/delimiter/style")->Address(), Find("/code/planet/delimiter/style")->Address());
}

TEST(SettingsTree, UnknownPathsNameNothing) {
  // Four ways to miss: a longer key, a child that does not exist, different letter case, and
  // underscores in place of hyphens. Find accepts none of them as a near match.
  for (char const* path : {"/codes", "/code/upc_a/enable", "/read/UPC_A", "/code/ocrg2/search/area/top_left_x"}) {
    EXPECT_EQ(Find(path), nullptr) << path;
  }
  // The keys below are matched literally, so at_readig and one_dected_mode must be spelled just
  // like this by anyone who looks them up.
  EXPECT_NE(Find("/code/ocrg2/search/area/top-left-x"), nullptr);
  EXPECT_NE(Find("/lighting/timing/base_light/at_readig"), nullptr);
  EXPECT_NE(Find("/test_and_debug/glimpse_test/one_dected_mode"), nullptr);
}

}  // namespace
}  // namespace tree_structure_test
}  // namespace tree_test
