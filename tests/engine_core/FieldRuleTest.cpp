#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

// The registry refuses (at compile time) a field that keeps a raw pointer to an object that
// can be destroyed while the pointer stays; Ref<T> and pointers to shared data assets pass.
namespace {

class Holder : public engine::Behaviour {};
class SharedSettings : public engine::DataAsset {};

struct Case {
    const char* field;
    bool refused;
    bool expected;
};

}  // namespace

TEST(FieldRule, RawObjectPointersAreRefusedRefsAndAssetsPass) {
    using engine::kIsRawObjectPointer;
    using engine::Ref;
    const Case cases[] = {
        {"GameObject*", kIsRawObjectPointer<engine::GameObject*>, true},
        {"Transform*", kIsRawObjectPointer<engine::Transform*>, true},
        {"a game component*", kIsRawObjectPointer<Holder*>, true},
        {"const component*", kIsRawObjectPointer<const Holder*>, true},
        {"vector<component*>", kIsRawObjectPointer<std::vector<Holder*>>, true},
        {"Ref<GameObject>", kIsRawObjectPointer<Ref<engine::GameObject>>, false},
        {"Ref<component>", kIsRawObjectPointer<Ref<Holder>>, false},
        {"vector<Ref<component>>", kIsRawObjectPointer<std::vector<Ref<Holder>>>, false},
        {"data asset*", kIsRawObjectPointer<SharedSettings*>, false},
        {"int", kIsRawObjectPointer<int>, false},
        {"string", kIsRawObjectPointer<std::string>, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.refused, c.expected) << c.field;
}
