#pragma once
// Turns the level select's free horizontal scrolling into page-by-page snapping (one page per
// gesture, a cubic ease-out) and keeps the page dots in step.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace Marrowick {

class RoundInfo;
class SaveGameData;

class EpisodesScroller : public engine::Behaviour {
public:
    RoundInfo* roundInfo = nullptr;
    SaveGameData* gameData = nullptr;
    engine::Ref<engine::Transform> dotGroup;
    std::string dotItemTemplate;  // template name of one dot (an Image)
    engine::Color activeDotColor = engine::Color::White();
    engine::Color inactiveDotColor{1, 1, 1, 0.35f};
    engine::Ref<engine::ScrollRect> scrollRect;
    float speed = 0.5f;
    int itemIndex = 0;
    int nextIndex = 0;
    float spaceBetween = 0;
    float halfSpaceBetween = 0;
    int maxItems = 0;
    std::vector<engine::Ref<engine::GameObject>> dots;
    engine::RoutineHandle snapRoutine;

    // Page positions and dots for `pages` pages; the level select calls it with the number of
    // pages it built, so the row and the scroller always agree.
    void SetUp(int pages);
    void UpdatePosition(bool force);

    // The gesture, also driven by Update from the frame's input.
    void OnTouchDown();
    void OnTouchUp();
    void OnScrollPositionChanged(float position);

    float Position() const;
    void SetPosition(float position);
    bool IsSnapping() const { return static_cast<bool>(snapRoutine); }
    int ActiveDot() const { return shownDot_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartSnap(float dest);
    engine::Routine FixedPosition(float dest);
    void ShowDot(int index);
    int ClampPage(int page) const;

    bool setUp_ = false;
    bool touching_ = false;
    bool settingPosition_ = false;
    int listenerId_ = 0;
    int shownDot_ = -1;
    float position_ = 0;  // the position when there is no scroll view
};

}  // namespace Marrowick
