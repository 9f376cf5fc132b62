/*
 * Builds scene objects from JSON templates and checks what reached their fields, references,
 * callbacks and logs. A fixture registers one component type and one data asset type by name, and
 * its tests then feed JSON to the builder or the asset library. The JSON is matched to C++ members
 * through that registry, so a member or method left out of the registration cannot be set or
 * called from a template. Named assets have to be known to the engine before a template that
 * mentions them is built. Failures are observed through captured log lines, because bad data is
 * mostly skipped rather than turned into a null result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using nlohmann::json;

namespace {

// The values skip 1, so the 2 in the templates can become Angry only if it is read as the
// enumerator's value and not as its position.
enum class Mood { Calm = 0, Angry = 2 };

// An asset that can point to another asset of its own type, which lets two of them form a cycle.
// The counter enabledCalls is not registered as a field, so nothing but OnEnable changes it.
class Settings : public DataAsset {
public:
    int hearts = 0;
    std::string title;
    Settings* fallback = nullptr;
    int enabledCalls = 0;
    void OnEnable() override { ++enabledCalls; }
};

// Has one member for each kind of value the tests read from JSON, plus methods with different
// parameter types. The methods append a line to calls, so a test can compare order, target and
// converted argument in one go.
class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Color tint;
    Color32 tint32;
    Vector2 size;
    Vector3 offset;
    Rect area;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    std::vector<std::string> words;
    Ref<GameObject> buddy;
    Ref<Probe> buddyProbe;
    Ref<Transform> anchor;
    Settings* settings = nullptr;
    CallbackList<> onPress;
    CallbackList<int> onValue;

    // What Awake saw: fields and references are set before it runs.
    std::string seenInAwake;
    std::vector<std::string> calls;

    // Takes a snapshot at the moment Awake runs. If the label or the reference were filled in
    // later, the text would stay "|-" even though the fields look right afterwards.
    void Awake() override { seenInAwake = label + "|" + (buddy ? buddy->name() : "-"); }
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    void SetLabel(const std::string& s) { calls.push_back("SetLabel " + s); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    // Scales by ten before the cast so that a fraction survives in the text: 0.5 is recorded as 5,
    // and a whole 3 as 30.
    void SetSpeed(float f) { calls.push_back("SetSpeed " + std::to_string(static_cast<int>(f * 10))); }
    void Follow(GameObject* g) { calls.push_back(std::string("Follow ") + (g ? g->name() : "null")); }
    void UseSettings(Settings* s) { calls.push_back("UseSettings " + std::string(s ? s->title : "null")); }
    void SetMood(Mood m) { calls.push_back("SetMood " + std::to_string(static_cast<int>(m))); }
    void FollowProbe(Probe* p) {
        calls.push_back(std::string("FollowProbe ") + (p ? p->gameObject()->name() : "null"));
    }
};

// GoogleTest makes a new fixture object for each test, so the engine member is new each time,
// while the type registration is shared by the suite.
class Registered : public ::testing::Test {
protected:
    // Runs once before the first test of the suite and before its first fixture object exists, so
    // the names are in the registry by the time a test parses a template.
    static void SetUpTestSuite() {
        ComponentRegistry::Instance()
            .Register<Probe>("Probe")
            .Base<Behaviour>()
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("tint", &Probe::tint)
            .Field("tint32", &Probe::tint32)
            .Field("size", &Probe::size)
            .Field("offset", &Probe::offset)
            .Field("area", &Probe::area)
            .Field("mood", &Probe::mood)
            .Field("steps", &Probe::steps)
            .Field("words", &Probe::words)
            .Field("buddy", &Probe::buddy)
            .Field("buddyProbe", &Probe::buddyProbe)
            .Field("anchor", &Probe::anchor)
            .Field("settings", &Probe::settings)
            .Field("onPress", &Probe::onPress)
            .Field("onValue", &Probe::onValue)
            .Method("Ping", &Probe::Ping)
            .Method("SetCount", &Probe::SetCount)
            .Method("SetLabel", &Probe::SetLabel)
            .Method("SetFlag", &Probe::SetFlag)
            .Method("SetSpeed", &Probe::SetSpeed)
            .Method("Follow", &Probe::Follow)
            .Method("FollowProbe", &Probe::FollowProbe)
            .Method("UseSettings", &Probe::UseSettings)
            .Method("SetMood", &Probe::SetMood);
        ComponentRegistry::Instance()
            .Register<Settings>("Settings")
            .Field("hearts", &Settings::hearts)
            .Field("title", &Settings::title)
            .Field("fallback", &Settings::fallback);
    }
    Engine engine;
};

// The root's component refers to objects further down the same tree, so references can be resolved
// only once the children exist. Three notations occur: a path such as "Panel/Button", an id such
// as "#btn", and "." for the object that holds the component. Changing a name, an id or the number
// of callbacks here breaks the expectations of the tests that build it.
const json kMenu = json::parse(R"({
  "name": "Menu",
  "layer": 5,
  "transform": {"position": [1, 2, 0], "rotation": 45, "scale": [2, 2, 1]},
  "components": [{"type": "Probe", "fields": {
      "count": 3, "speed": 1.5, "flag": true, "label": "hello",
      "tint": "#FF000080", "tint32": [0, 1, 0], "size": [4, 5], "offset": {"x": 1, "y": 2, "z": 3},
      "area": [0, 0, 64, 32], "mood": 2, "steps": [1, 2, 3], "words": ["a", "b"],
      "buddy": "Panel/Button", "buddyProbe": "#btn", "anchor": "Panel", "settings": "GameSettings",
      "onPress": [
        {"target": "#btn", "component": "Probe", "method": "Ping"},
        {"target": "#btn", "method": "SetCount", "arg": 7},
        {"target": "#btn", "method": "SetLabel", "arg": "hi"},
        {"target": "#btn", "method": "SetFlag", "arg": true},
        {"target": "#btn", "method": "SetSpeed", "arg": 0.5},
        {"target": "#btn", "method": "Follow", "arg": "Panel"},
        {"target": "#btn", "method": "FollowProbe", "arg": "."},
        {"target": "Panel", "component": "GameObject", "method": "SetActive", "arg": false}
      ],
      "onValue": [
        {"target": ".", "method": "SetCount"},
        {"target": ".", "method": "SetCount", "arg": 1}
      ]}}],
  "children": [
    {"name": "Panel", "children": [
      {"name": "Button", "id": "btn", "active": true, "tag": "Btn", "components": [{"type": "Probe", "enabled": false}]}
    ]}
  ]
})");

// Builds the whole menu under a parent and compares the members with the JSON, value by value. An
// empty log matters as much as the values, since a field that cannot be read is logged and
// skipped.
TEST_F(Registered, TemplateSetsEveryFieldKindBeforeAwake) {
    // Must come before Instantiate: the menu names this asset, and an unknown name would add a log
    // line and leave the pointer null.
    engine.assets().Register(json{{"name", "GameSettings"}, {"type", "Settings"}, {"fields", {{"hearts", 5}}}});
    GameObject* parent = GameObject::Create("Canvas");
    coretest::LogCapture log;
    GameObject* root = Template::Instantiate(kMenu, parent->transform());
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    EXPECT_EQ(root->transform()->parent(), parent->transform());
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(root->transform()->localRotation(), 45);
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 1));

    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hello");
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    // Array components run from 0 to 1 even for the byte colour, so 1 becomes 255. The missing
    // fourth component gives an opaque alpha of 255.
    EXPECT_EQ(p->tint32, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(p->size, Vector2(4, 5));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_EQ(p->area, Rect(0, 0, 64, 32));
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));

    GameObject* button = root->transform()->Find("Panel/Button")->gameObject();
    EXPECT_EQ(p->buddy.Get(), button);
    EXPECT_EQ(p->buddyProbe.Get(), button->GetComponent<Probe>());
    EXPECT_EQ(p->anchor, root->transform()->Find("Panel"));
    ASSERT_NE(p->settings, nullptr);
    EXPECT_EQ(p->settings->hearts, 5);
    // Button is a child of the object whose Awake wrote this, so the subtree was built and the
    // reference resolved before that Awake ran.
    EXPECT_EQ(p->seenInAwake, "hello|Button");
    EXPECT_EQ(button->tag(), "Btn");
    EXPECT_FALSE(button->GetComponent<Probe>()->enabled());
    EXPECT_EQ(p->onPress.GetPersistentEventCount(), 8u);
}

// Covers both kinds of callback: the persistent ones described in the template and the runtime
// ones added from code. They share Invoke but are counted and removed separately.
TEST_F(Registered, CallbackListCallsMethodsByNameWithFixedAndInvokedArguments) {
    // No field values are needed; the asset just has to exist because the menu refers to it.
    engine.assets().Register(json{{"name", "GameSettings"}, {"type", "Settings"}});
    GameObject* root = Template::Instantiate(kMenu);
    auto* p = root->GetComponent<Probe>();
    GameObject* button = root->transform()->Find("Panel/Button")->gameObject();
    auto* target = button->GetComponent<Probe>();
    GameObject* panel = root->transform()->Find("Panel")->gameObject();

    std::vector<std::string> runtime;
    int id = p->onPress.AddListener([&] { runtime.push_back("first"); });
    // Adds a listener while the list is being invoked. The new one must not run in the same pass,
    // so the first Invoke records two entries and not three.
    p->onPress.AddListener([&] {
        runtime.push_back("second");
        p->onPress.AddListener([&] { runtime.push_back("added during invoke"); });
    });
    p->onPress.Invoke();
    // Seven of the eight entries land on the button's component, although it is disabled in the
    // template and most entries name no component. The "." given to FollowProbe yields Menu, so an
    // argument reference starts from the object that owns the list, not from the entry's target.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Ping", "SetCount 7", "SetLabel hi", "SetFlag true",
                                                       "SetSpeed 5", "Follow Panel", "FollowProbe Menu"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(runtime, (std::vector<std::string>{"first", "second"}));

    p->onPress.RemoveListener(id);
    runtime.clear();
    p->onPress.Invoke();
    // This pass adds yet another listener, which again waits for a later Invoke, so the list still
    // has two entries.
    EXPECT_EQ(runtime, (std::vector<std::string>{"second", "added during invoke"}));

    p->onValue.Invoke(42);
    // The entry without "arg" receives the invoked 42; the entry with "arg" keeps its fixed 1 and
    // ignores the 42.
    EXPECT_EQ(p->calls, (std::vector<std::string>{"SetCount 42", "SetCount 1"}));

    // A destroyed target is skipped, the rest still runs.
    Object::Destroy(target);
    // A frame is run after Destroy so that the removal has taken effect before the list is invoked
    // again.
    engine.Step(0.1f);
    // Clears runtime listeners and leaves the template's entries in place, which is why the next
    // Invoke can still switch the panel off.
    p->onPress.RemoveAllListeners();
    // The panel is already inactive from the earlier calls; without this line the final check
    // would pass even if nothing had been called.
    panel->SetActive(true);
    p->onPress.Invoke();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(p->onPress.GetRuntimeListenerCount(), 0u);
}

// The method's parameter type decides how "arg" is read: the same JSON string or number can become
// an asset pointer, an enum or a float. The integer 3 is accepted for a float and is recorded as
// 30.
TEST_F(Registered, FixedArgumentsOfAnyReadableType) {
    engine.assets().Register(json{{"name", "GameSettings"}, {"type", "Settings"}, {"fields", {{"title", "main"}}}});
    GameObject* g = Template::Instantiate(json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"onPress":[
        {"target":".","method":"UseSettings","arg":"GameSettings"},
        {"target":".","method":"SetMood","arg":2},
        {"target":".","method":"SetSpeed","arg":3}]}}]})"));
    auto* p = g->GetComponent<Probe>();
    p->onPress.Invoke();
    EXPECT_EQ(p->calls, (std::vector<std::string>{"UseSettings main", "SetMood 2", "SetSpeed 30"}));
}

// The second argument of AddListener ties the callback to an object's life. The first Invoke adds
// 2; after the owner is gone the 3 is not added, so the sum stays 2.
TEST_F(Registered, RuntimeListenerWithAnOwnerStopsWhenTheOwnerGoes) {
    CallbackList<int> list;
    GameObject* owner = GameObject::Create("Owner");
    int sum = 0;
    list.AddListener([&](int v) { sum += v; }, owner);
    list.Invoke(2);
    Object::Destroy(owner);
    engine.Step(0.1f);
    list.Invoke(3);
    EXPECT_EQ(sum, 2);
}

// Each row breaks one thing and names a fragment of the message it must cause. The object is still
// built and active in all of them, so one bad part does not cost the rest of the template.
TEST_F(Registered, BadTemplateDataIsLoggedAndSkipped) {
    struct Case {
        const char* what;
        json desc;
        const char* logPart;
    };
    // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so the range has to
    // be checked before conversion. In the row with a bad name the expected message comes from the
    // field, which shows that building goes on after the name.
    const Case cases[] = {
        {"unknown component", json::parse(R"({"name":"A","components":[{"type":"Nope"}]})"),
         "unknown component type 'Nope'"},
        {"unknown field", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"nope":1}}]})"),
         "no such field"},
        {"wrong value kind", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"count":"x"}}]})"),
         "expected an integer"},
        {"bad colour", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"tint":"#GG0000"}}]})"),
         "expected a colour"},
        {"missing reference", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"buddy":"#none"}}]})"),
         "no object with id 'none'"},
        {"missing asset", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"settings":"Nope"}}]})"),
         "no asset named 'Nope'"},
        {"unknown method",
         json::parse(
             R"({"name":"A","components":[{"type":"Probe","fields":{"onPress":[{"target":".","method":"Nope"}]}}]})"),
         "no method 'Nope'"},
        {"argument of the wrong kind",
         json::parse(
             R"({"name":"A","components":[{"type":"Probe","fields":{"onPress":[{"target":".","method":"SetCount","arg":"x"}]}}]})"),
         "does not fit"},
        {"method needs an argument the list lacks",
         json::parse(
             R"({"name":"A","components":[{"type":"Probe","fields":{"onPress":[{"target":".","method":"SetCount"}]}}]})"),
         "needs an argument"},
        {"children not an array", json::parse(R"({"name":"A","children":{}})"), "must be an array"},
        {"integer beyond int",
         json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"count":4294967297}}]})"),
         "expected an integer"},
        {"float beyond int", json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"count":1e300}}]})"),
         "expected an integer"},
        // Wrong JSON types deep inside a value used to escape as exceptions.
        {"callback component not a string",
         json::parse(
             R"({"name":"A","components":[{"type":"Probe","fields":{"onPress":[{"method":"Ping","component":5}]}}]})"),
         "unreadable value"},
        {"name not a string", json::parse(R"({"name":[1],"components":[{"type":"Probe","fields":{"count":"x"}}]})"),
         "expected an integer"},
        // Deeper trees overflowed the stack of the builder.
        {"children nested too deep",
         [] {
             // Wraps a leaf 100 times, giving 101 object levels against a limit of 64. Each wrap
             // adds an object and an array, about 201 JSON levels in total, so the separate limit
             // of 256 on raw nesting is not what stops it.
             json d = {{"name", "Leaf"}};
             for (int i = 0; i < 100; ++i) d = {{"name", "A"}, {"children", json::array({d})}};
             return d;
         }(),
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // A new capture per row, so a message from an earlier row cannot satisfy a later check.
        coretest::LogCapture log;
        GameObject* g = Template::Instantiate(c.desc);
        ASSERT_NE(g, nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.logPart)) << c.what << ": " << (log.lines.empty() ? "(no log)" : log.lines[0]);
        EXPECT_TRUE(g->activeInHierarchy()) << c.what;
    }
    coretest::LogCapture log;
    // Here the result is null, unlike in the rows above: an array at the top describes no object
    // to build.
    EXPECT_EQ(Template::Instantiate(json::array()), nullptr);
    EXPECT_FALSE(log.lines.empty());
    // Copying or printing JSON nested this deep overflowed the stack.
    json deep = 1;
    // json::array is spelled out so that each step really adds one level of nesting. 300 levels
    // exceed the limit of 256, and the whole template is refused instead of being built in part.
    for (int i = 0; i < 300; ++i) deep = json::array({deep});
    EXPECT_EQ(Template::Instantiate(json{{"name", "A"}, {"components", deep}}), nullptr);
    EXPECT_TRUE(log.Contains("nested deeper than 256 levels"));
}

TEST_F(Registered, NamedTemplatesComeFromTheLibrary) {
    // The braces matter: the inner pair becomes an object, and the outer braces make it the single
    // element of the components array.
    engine.scenes().RegisterTemplate("Item", json{{"name", "Item"}, {"components", {{{"type", "Probe"}}}}});
    GameObject* a = Template::InstantiateNamed("Item");
    GameObject* b = Template::InstantiateNamed("Item");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetComponent<Probe>(), nullptr);
    coretest::LogCapture log;
    EXPECT_EQ(Template::InstantiateNamed("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no template named 'Missing'"));
}

// Follows assets from disk to use: the folder scan records descriptions, the first request creates
// the object, and later requests return the same pointer.
TEST_F(Registered, AssetsAreMadeOnceFromFilesAndReferToEachOther) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("mw_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // Has no "name", so the asset takes its name from the file. The temporary stream closes at the
    // end of the statement, which puts the text on disk before the scan.
    std::ofstream(dir / "GameSettings.json")
        << R"({"type":"Settings","fields":{"hearts":5,"title":"main","fallback":"Backup"}})";
    // A file may also hold an array of named assets. This one points back to GameSettings and
    // closes the cycle.
    std::ofstream(dir / "sub" / "more.json")
        << R"([{"name":"Backup","type":"Settings","fields":{"hearts":1,"fallback":"GameSettings"}}])";
    std::ofstream(dir / "broken.json") << "{ not json";
    std::ofstream(dir / "Odd.json") << R"({"type":"NoSuchType"})";

    coretest::LogCapture log;
    // Counts GameSettings, Backup and Odd. The unparsable file is logged and not counted, while
    // Odd counts because its type is looked up only when the asset is requested.
    EXPECT_EQ(engine.assets().AddFolder(dir.string()), 3);
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_FALSE(engine.assets().IsCreated("GameSettings")) << "made on first request";

    auto* s = engine.assets().Get<Settings>("GameSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hearts, 5);
    EXPECT_EQ(s->title, "main");
    ASSERT_NE(s->fallback, nullptr);
    EXPECT_EQ(s->fallback->hearts, 1);
    // The cycle can end only if an asset can be found before its own fields are finished;
    // otherwise the two would keep creating each other.
    EXPECT_EQ(s->fallback->fallback, s) << "cycles resolve to the same objects";
    EXPECT_EQ(engine.assets().Get<Settings>("GameSettings"), s);
    // Still one call after two requests and a reference from Backup, so the object was enabled
    // once.
    EXPECT_EQ(s->enabledCalls, 1);

    EXPECT_EQ(engine.assets().Find("Odd"), nullptr);
    EXPECT_TRUE(log.Contains("unknown type 'NoSuchType'"));
    EXPECT_EQ(engine.assets().Find("Nothing"), nullptr);

    // A template and a later scene see the same asset object.
    GameObject* g = Template::Instantiate(
        json::parse(R"({"name":"A","components":[{"type":"Probe","fields":{"settings":"GameSettings"}}]})"));
    EXPECT_EQ(g->GetComponent<Probe>()->settings, s);
    fs::remove_all(dir);
}

}  // namespace
