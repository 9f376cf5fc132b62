/*
 * Checks that JSON arrays become vectors of records and are written back as compact text, with
 * empty, null and malformed input covered.
 */
#include <gtest/gtest.h>

#include "core/JsonHelper.h"

using Quillfen::Utilities::JsonHelper;

namespace {
struct Item {
    std::string name;
    int count = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Item, name, count)
    bool operator==(const Item&) const = default;
};

// A record that writes its fields in declared order.
struct Ordered {
    int zeta = 1;
    int alpha = 2;
};
// Taking ordered_json keeps the fields in the order given here; the default json type would sort
// alpha before zeta.
void to_json(nlohmann::ordered_json& j, const Ordered& o) { j = {{"zeta", o.zeta}, {"alpha", o.alpha}}; }
}  // namespace

TEST(JsonHelper, ReadsBareArrays) {
    const auto items = JsonHelper::getJsonArray<Item>(R"([{"name":"apple","count":2},{"name":"book","count":0}])");
    EXPECT_EQ(items, (std::vector<Item>{{"apple", 2}, {"book", 0}}));
    EXPECT_TRUE(JsonHelper::getJsonArray<Item>("[]").empty());
    // A null document counts as an empty array, while the single object further down throws.
    EXPECT_TRUE(JsonHelper::getJsonArray<Item>("null").empty());
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(JsonHelper::getJsonArray<Item>("[{"), nlohmann::json::exception);
    // The text parses, but 5 cannot become the string field name, so the conversion throws rather
    // than the parser.
    EXPECT_THROW(JsonHelper::getJsonArray<Item>(R"([{"name":5}])"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::getJsonArray<Item>(R"({"name":"x"})"), nlohmann::json::exception);
}

TEST(JsonHelper, WritesArraysThatReadBack) {
    const std::vector<Item> items = {{"apple", 2}, {"b\"ook", -1}};
    const std::string text = JsonHelper::getString(items);
    // The default json type sorts its keys, so count comes before name although Item declares name
    // first.
    EXPECT_EQ(text, R"([{"count":2,"name":"apple"},{"count":-1,"name":"b\"ook"}])");
    EXPECT_EQ(JsonHelper::getJsonArray<Item>(text), items);
    EXPECT_EQ(JsonHelper::getString(std::vector<Item>{}), "[]");
    EXPECT_EQ(JsonHelper::getString(std::vector<Ordered>{{}, {}}), R"([{"zeta":1,"alpha":2},{"zeta":1,"alpha":2}])");
}
