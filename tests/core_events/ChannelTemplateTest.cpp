// Channels, listeners and dispatchers created and wired from template data.
#include <gtest/gtest.h>

#include "core/events/Channels.h"
#include "drawing/Points.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"

using namespace Marrowick;
using nlohmann::json;

namespace {

// Builds an object from JSON whose listeners are tied by name to channels and to the methods of
// this component, then raises the channels and checks what arrives. The order of setup matters:
// engine, channel types, component methods, channel assets, and then the template that refers to
// all of them by name.
class Hearer : public engine::Behaviour {
public:
    // Keeps the raw pointers, so the test can compare identity and see a null arrive.
    std::vector<const PointsInfo*> drawings;
    std::vector<MenuType> menus;
    int basics = 0;
    void OnDrawing(PointsInfo* p) { drawings.push_back(p); }
    void OnMenu(MenuType m) { menus.push_back(m); }
    void OnBasic() { ++basics; }
};

TEST(ChannelTemplateTest, ListenersAndDispatchersWiredByNameCarryThePayloadObject) {
    engine::Engine eng;
    RegisterEventChannels();
    // The strings given here are the ones the template uses for "type" and "method"; a renamed
    // method must keep its string or the template must change with it.
    engine::ComponentRegistry::Instance()
        .Register<Hearer>("Hearer")
        .Method("OnDrawing", &Hearer::OnDrawing)
        .Method("OnMenu", &Hearer::OnMenu)
        .Method("OnBasic", &Hearer::OnBasic)
        .Base<engine::Behaviour>();
    for (const char* n : {"AutoDrawingEvent", "PushMenuEvent", "SkipCinematic"}) {
        // Wrapping n in std::string compares the characters; two char pointers would be compared
        // by address.
        std::string type = std::string(n) == "AutoDrawingEvent" ? "PointsInfoEvent"
                           : std::string(n) == "PushMenuEvent"  ? "MenuTypeEvent"
                                                                : "BasicEvent";
        ASSERT_TRUE(eng.assets().Register({{"name", n}, {"type", type}}));
    }
    // The target "." is the object that carries the listener. The first response names the
    // component, the others leave it out and must still find the method on Hearer.
    json desc = json::parse(R"({
      "name": "Root",
      "components": [
        {"type": "Hearer"},
        {"type": "PointsInfoListener", "fields": {"Event": "AutoDrawingEvent",
           "Response": [{"target": ".", "component": "Hearer", "method": "OnDrawing"}]}},
        {"type": "MenuTypeEventListener", "fields": {"Event": "PushMenuEvent",
           "Response": [{"target": ".", "method": "OnMenu"}]}},
        {"type": "BasicEventListener", "fields": {"Event": "SkipCinematic",
           "Response": [{"target": ".", "method": "OnBasic"}]}},
        {"type": "BasicEventDispatcher", "fields": {"RaiseEvent": "SkipCinematic"}}
      ]})");
    engine::GameObject* go = engine::Template::Instantiate(desc);
    ASSERT_NE(go, nullptr);
    auto* hearer = go->GetComponent<Hearer>();

    PointsInfo drawing;
    // No frame runs between raising and checking, so the listener must be called inside Raise.
    eng.assets().Get<PointsInfoEvent>("AutoDrawingEvent")->Raise(&drawing);
    eng.assets().Get<PointsInfoEvent>("AutoDrawingEvent")->Raise(nullptr);
    // Fatal, since both elements are indexed next.
    ASSERT_EQ(hearer->drawings.size(), 2u);
    EXPECT_EQ(hearer->drawings[0], &drawing) << "the raiser's object, not a copy";
    EXPECT_EQ(hearer->drawings[1], nullptr) << "a null payload is passed on as null";

    eng.assets().Get<MenuTypeEvent>("PushMenuEvent")->Raise(MenuType::POPUP_HEARTS);
    EXPECT_EQ(hearer->menus, std::vector<MenuType>{MenuType::POPUP_HEARTS});

    // Goes the full way round: the dispatcher raises SkipCinematic, and the listener on the same
    // object answers with OnBasic.
    go->GetComponent<BasicEventDispatcher>()->OnTriggerEvent();
    EXPECT_EQ(hearer->basics, 1);

    // The component still exists while its object is inactive, so its list can be read; the size
    // staying at 1 shows that MENU_MAIN did not arrive.
    go->SetActive(false);
    eng.assets().Get<MenuTypeEvent>("PushMenuEvent")->Raise(MenuType::MENU_MAIN);
    EXPECT_EQ(hearer->menus.size(), 1u) << "a disabled listener is off the channel";
}

}  // namespace
