// One-line labels that must fit their box in every language.
#include "WidgetFixture.h"
#include "ui/widgets/FitTextWidth.h"

namespace Marrowick::widgettest {
namespace {

// Needs nothing beyond the shared widget fixture.
class LabelsTest : public WidgetTest {};

TEST_F(LabelsTest, FitTextWidthShrinksLongTitlesToTheBoxAndGrowsBackForShortOnes) {
    engine::GameObject* go = Instantiate(
        {{"name", "Title"},
         {"transform", {{"type", "RectTransform"}, {"sizeDelta", {480, 110}}}},
         {"components",
          {{{"type", "Text"}, {"fields", {{"text", "Settings"}, {"fontSize", 80}, {"wrap", false}}}},
           {{"type", "FitTextWidth"}}}}});
    auto* label = go->GetComponent<engine::Text>();
    // The size is fitted during a frame, so each text change is followed by one before the size is
    // read.
    Frame();
    EXPECT_EQ(label->fontSize, 80) << "a short title keeps its size";

    struct Case {
        const char* text;
        bool shrinks;
    };
    // OK stands between two long texts, so it must grow back from a shrunken size to the full 80.
    for (Case c : {Case{"Einstellungen", true}, Case{"OK", false}, Case{"Настройки звука", true}}) {
        SCOPED_TRACE(c.text);
        label->SetText(c.text);
        Frame();
        if (c.shrinks) {
            EXPECT_LT(label->fontSize, 80);
            EXPECT_GE(label->fontSize, 48);
            EXPECT_LE(label->PreferredSize().x, 480 + 1e-3);
            // Four units larger must no longer fit: if the fit chose 60, then 64 has to overflow
            // 480. The size is put back afterwards, so the widget's own value is in place for the
            // next text.
            label->fontSize += 4;
            EXPECT_GT(label->PreferredSize().x, 480) << "not smaller than it needs";
            label->fontSize -= 4;
        } else {
            EXPECT_EQ(label->fontSize, 80);
        }
    }

    // Past the floor the text overflows rather than becoming unreadable.
    label->SetText("A title far too long to fit on one line of a small ribbon at any readable size at all");
    Frame();
    EXPECT_EQ(label->fontSize, 48);
}

}  // namespace
}  // namespace Marrowick::widgettest
