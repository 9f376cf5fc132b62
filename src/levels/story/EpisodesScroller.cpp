/*
 * Snaps a horizontal scroll view to whole pages and lights the dot of the page it will land on.
 * SetUp turns the page count into evenly spaced positions from 0 to 1. During a drag
 * OnScrollPositionChanged picks nextIndex, at most one page from itemIndex; on release OnTouchUp
 * makes it the new itemIndex and StartSnap runs the FixedPosition coroutine towards it. Scroll
 * events are ignored while a snap runs or SetPosition is writing, so the scroller does not react
 * to its own moves.
 */
#include "levels/story/EpisodesScroller.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

void EpisodesScroller::Awake() {
    if (scrollRect)
        listenerId_ = scrollRect->onValueChanged.AddListener(
            [this](engine::Vector2 v) { OnScrollPositionChanged(v.x); }, this);
    // Until the level select says how many pages it built, one per full episode of the table.
    if (!setUp_) {
        int levels = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
        SetUp(levels / GameSettings::LEVELS_PER_EPISODE);
    }
}

void EpisodesScroller::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (scrollRect && listenerId_) scrollRect->onValueChanged.RemoveListener(listenerId_);
}

// Can be called again: the old dots are destroyed and the current page is clamped to the new
// count. Five pages give a spaceBetween of 0.25, so the pages sit at 0, 0.25, 0.5, 0.75 and 1.
void EpisodesScroller::SetUp(int pages) {
    setUp_ = true;
    maxItems = std::max(0, pages);
    // One page (or none) has no distance between pages: every position is page 0.
    spaceBetween = maxItems > 1 ? 1.0f / static_cast<float>(maxItems - 1) : 0.0f;
    halfSpaceBetween = spaceBetween / 2;
    for (auto& d : dots)
        if (d) engine::Object::Destroy(d.Get());
    dots.clear();
    for (int i = 0; i < maxItems; ++i) {
        engine::GameObject* dot = nullptr;
        if (!dotItemTemplate.empty()) dot = engine::Template::InstantiateNamed(dotItemTemplate, dotGroup);
        // A plain object keeps one entry per page; ShowDot passes over entries without an image.
        if (!dot) dot = engine::GameObject::Create("Dot" + std::to_string(i), dotGroup);
        dots.emplace_back(dot);
    }
    itemIndex = nextIndex = ClampPage(itemIndex);
    ShowDot(-1);
}

int EpisodesScroller::ClampPage(int page) const { return std::clamp(page, 0, std::max(0, maxItems - 1)); }

void EpisodesScroller::ShowDot(int index) {
    shownDot_ = index;
    for (size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) continue;
        if (auto* img = dots[i]->GetComponent<engine::UIImage>())
            img->color = static_cast<int>(i) == index ? activeDotColor : inactiveDotColor;
    }
}

float EpisodesScroller::Position() const { return scrollRect ? scrollRect->horizontalNormalizedPosition() : position_; }

void EpisodesScroller::SetPosition(float position) {
    // Moving the scroll view can raise onValueChanged; the flag makes OnScrollPositionChanged
    // ignore that echo.
    settingPosition_ = true;
    position_ = position;
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(position);
    settingPosition_ = false;
}

void EpisodesScroller::UpdatePosition(bool force) {
    int page = 0;
    if (roundInfo) page = roundInfo->CurrentLevel() / GameSettings::LEVELS_PER_EPISODE;
    page = ClampPage(page);  // a level past the table (a synced record) shows the last page
    itemIndex = nextIndex = page;
    ShowDot(maxItems > 0 ? page : -1);
    if (force) {
        if (snapRoutine) StopRoutine(snapRoutine);
        snapRoutine = {};
        if (scrollRect) scrollRect->StopMovement();
        // The min keeps float rounding from carrying the last page beyond 1.
        SetPosition(std::min(spaceBetween * static_cast<float>(page), 1.0f));
    } else {
        StartSnap(spaceBetween * static_cast<float>(page));
    }
}

void EpisodesScroller::Update() {
    bool down = engine::Input::GetMouseButtonDown(0), up = engine::Input::GetMouseButtonUp(0);
    for (const auto& t : engine::Input::touches()) {
        if (t.phase == engine::TouchPhase::Began) down = true;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) up = true;
    }
    // Down is handled before up, so a tap that begins and ends within one frame still finishes as
    // a release.
    if (down) OnTouchDown();
    if (up) OnTouchUp();
}

void EpisodesScroller::OnTouchDown() {
    touching_ = true;
    // A touch catches a moving row. itemIndex stays the page it was heading for, and the new drag
    // is measured from there.
    if (snapRoutine) {
        StopRoutine(snapRoutine);
        snapRoutine = {};
    }
}

void EpisodesScroller::OnTouchUp() {
    touching_ = false;
    itemIndex = nextIndex;
    const float dest = spaceBetween * static_cast<float>(itemIndex);
    if (Position() != dest) StartSnap(dest);
}

// With five pages and itemIndex 2, here is 0.5: position 0.506 selects page 3, and dragging on to
// 0.9 still selects page 3. Coming back within 0.005 of here selects page 2 again, so the release
// returns to it.
void EpisodesScroller::OnScrollPositionChanged(float position) {
    if (settingPosition_ || snapRoutine || maxItems <= 0) return;
    position_ = position;
    const float here = spaceBetween * static_cast<float>(itemIndex);
    int candidate = itemIndex;
    if (position > here + 0.005f) candidate = std::min(itemIndex + 1, maxItems - 1);
    else if (position < here - 0.005f) candidate = std::max(itemIndex - 1, 0);
    if (candidate != nextIndex || candidate == itemIndex) {
        nextIndex = candidate;
        ShowDot(nextIndex);
    }
    // Lets the row be pulled at most half a page beyond either end, with five pages from -0.125 to
    // 1.125.
    const float clamped = std::clamp(position, -halfSpaceBetween, 1 + halfSpaceBetween);
    if (clamped != position) SetPosition(clamped);
}

void EpisodesScroller::StartSnap(float dest) {
    if (snapRoutine) StopRoutine(snapRoutine);
    snapRoutine = {};
    if (scrollRect) scrollRect->StopMovement();
    // The snap needs a running coroutine, so an inactive row jumps to its page at once.
    if (!gameObject()->activeInHierarchy()) {
        SetPosition(dest);
        return;
    }
    snapRoutine = StartRoutine(FixedPosition(dest));
}

engine::Routine EpisodesScroller::FixedPosition(float dest) {
    const float start = Position();
    float elapsed = 0;
    // speed is the length of the snap in seconds. At 0.5, after 0.25 seconds u is -0.5 and the row
    // has covered 1 - 0.125 = 87.5% of the way.
    while (elapsed < speed) {
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::deltaTime();
        // Cubic ease-out; u stops at 0 so a long last frame lands on the page, not past it.
        const float u = std::min(elapsed / speed - 1.0f, 0.0f);
        // Repeated every frame so that the scroll view's own movement does not pull against the
        // snap.
        if (scrollRect) scrollRect->StopMovement();
        SetPosition(start + (dest - start) * (1 + u * u * u));
    }
    // Clearing the handle lets scroll events through again and makes IsSnapping false.
    snapRoutine = {};
}

}  // namespace Marrowick
