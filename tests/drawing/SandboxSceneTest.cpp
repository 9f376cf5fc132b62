// The drawing sandbox scene: loaded from its file, wired, and drawn on with touches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "DrawingFixture.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "recognition/DrawingSandbox.h"
#include "drawing/Seams.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Rendering.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/events/EventListener.h"
#include "recognition/GuessComponents.h"
#include "recognition/PredictionDialog.h"
#include "ui/Localization.h"

using namespace Marrowick;

// Loads the sandbox scene into a real engine on a graphics device, checks the references and event
// bindings that came with it, then replays a scripted stroke and an N key press frame by frame.
// Touches travel from the script through the input state into the engine step; their effect is
// read back from the controller's line data, the bubble's text and the captured screen. The global
// settings are made before the engine exists and undone after it is gone.
TEST(SandboxSceneTest, DrawingAreaIsWiredAndStrokesShowOnTheScreen) {
    std::string error;
    engine::GraphicsDevice* dev = drawtest::Device(&error);
    ASSERT_NE(dev, nullptr) << error;
    engine::ScopedDataRoots roots;
    engine::Paths::SetPackagedDataPath(MW_ASSETS_DIR);  // the shipped classifier
    RegisterGuessComponents();
    // Keys other than UI_DRAW come back unchanged, so a guess shows up as its raw key and can be
    // recognised below by the prefix AI_TEXT_.
    Localization::SetTextSource([](const std::string& key) { return key == "UI_DRAW" ? "Draw {0}!" : key; });
    engine::Screen::SetSize(1080, 1920);
    engine::Input::Reset();
    {
        // The inner block destroys the engine before the asset cache, text source and input state
        // are cleared below it.
        engine::Engine eng;
        int hook = engine::InstallRendering(eng, *dev, false);
        eng.assets().AddFolder(std::string(MW_CONTENT_DIR) + "/assets/drawing");
        eng.assets().AddFolder(std::string(MW_CONTENT_DIR) + "/shop");
        engine::GfxAssets::AddTextureFolder(std::string(MW_CONTENT_DIR) + "/assets/drawing");

        eng.scenes().AddFolder(std::string(MW_CONTENT_DIR) + "/scenes");
        // The objects are looked up with no frame stepped in between, so the load has to be
        // complete when this call returns.
        engine::SceneManager::LoadScene("DrawingSandbox");
        ASSERT_TRUE(engine::GameObject::Find("Sandbox"));
        auto* controller = engine::GameObject::Find("DrawingArea")->GetComponent<DrawController>();
        ASSERT_TRUE(controller);
        auto* trigger = controller->gameObject()->GetComponent<engine::EventTrigger>();
        ASSERT_TRUE(trigger);
        // Exactly one binding each: zero would mean a lost connection, two would handle the same
        // touch twice.
        EXPECT_EQ(trigger->PointerDown.GetPersistentEventCount(), 1u);
        EXPECT_EQ(trigger->Drag.GetPersistentEventCount(), 1u);
        EXPECT_EQ(trigger->PointerUp.GetPersistentEventCount(), 1u);
        EXPECT_EQ(trigger->PointerEnter.GetPersistentEventCount(), 1u);
        EXPECT_EQ(trigger->PointerExit.GetPersistentEventCount(), 1u);
        ASSERT_TRUE(controller->canvasRenderer);
        EXPECT_TRUE(controller->canvasRenderer->IsInitialized());
        EXPECT_EQ(controller->canvasRenderer->canvasCol, 768);
        EXPECT_TRUE(controller->canvasRenderer->drawCanvasMaterial);
        EXPECT_TRUE(controller->shopData && controller->gameData && controller->roundInfo);
        EXPECT_TRUE(controller->CorrectPredictionEvent && controller->ClosePickerEvent && controller->StorageException);
        EXPECT_EQ(controller->renderTexture, controller->canvasRenderer->CanvasTexture());
        auto* hub = AIGuessing::EventListener::Instance();
        ASSERT_TRUE(hub);
        EXPECT_EQ(hub->OnPredictionReturn.Count(), 2u) << "controller and bubble hear the answers";
        auto* dialog = engine::GameObject::Find("UI/Bubble")->GetComponent<PredictionDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(controller->roundInfo->GetCurrentItemName(), "apple");
        const std::string firstPrompt = dialog->CurrentText();

        // A horizontal stroke through the screen's middle: world (-3, 2) to (3, 2).
        engine::InputScript s;
        std::vector<engine::Vector2> pts;
        // Thirteen points, x from 300 to 780 at y 1120. At 80 pixels per world unit from the
        // centre (540, 960), (300 - 540) / 80 = -3 and 160 / 80 = 2.
        for (int i = 0; i <= 12; ++i) pts.push_back({540 - 240 + 40.0f * i, 960 + 160});
        s.Stroke(0.05, pts, 1.0 / 60);
        // Thirty frames end at 0.5 s, so the key is still waiting while the stroke is checked; the
        // later twenty frames pass 0.6 s.
        s.Key(0.6, engine::KeyCode::N);
        for (int f = 0; f < 30; ++f) {
            s.Pump(eng.time().time + 1.0 / 60);
            engine::Input::BeginFrame();
            eng.Step(1.0f / 60);
        }
        ASSERT_EQ(controller->linesData.LinesCount(), 1);
        // With position 0, rfind can match at the very start or not at all, which makes this a
        // prefix test.
        EXPECT_EQ(dialog->CurrentText().rfind("AI_TEXT_", 0), 0u)
            << "the bubble shows a guess: " << dialog->CurrentText();
        EXPECT_GE(controller->linesData.Item(0)->PointsCount(), 10);
        // The tolerance of 0.05 world units is 4 screen pixels.
        EXPECT_NEAR(controller->minVector.x, -3, 0.05);
        EXPECT_NEAR(controller->maxVector.y, 2, 0.05);
        // The display shows the stroke: 80 screen px per world unit.
        engine::Bitmap screen = dev->CaptureScreen();
        if (const char* shot = std::getenv("MW_SANDBOX_SHOT")) dev->SaveScreenshot(shot);
        // The first pixel is the stroke's middle point (i = 6); the second lies 560 pixels from
        // it, on blank paper.
        engine::Color32 ink = screen.GetPixel(540, 960 + 160), paper = screen.GetPixel(540, 960 - 400);
        EXPECT_LT(ink.r, 60) << "stroke pixel " << int(ink.r);
        EXPECT_GT(paper.r, 200) << "blank pixel " << int(paper.r);

        for (int f = 0; f < 20; ++f) {
            s.Pump(eng.time().time + 1.0 / 60);
            engine::Input::BeginFrame();
            eng.Step(1.0f / 60);
        }
        // N moved to the next item with a fresh drawing and prompt.
        EXPECT_EQ(controller->roundInfo->GetCurrentItemName(), "ladder");
        EXPECT_EQ(controller->linesData.LinesCount(), 0);
        EXPECT_NE(dialog->CurrentText(), firstPrompt);
        engine::UninstallRendering(eng, *dev, hook);
    }
    engine::GfxAssets::Clear();
    Localization::SetTextSource(nullptr);
    engine::Input::Reset();
    GameSettings::Levels.reset();
    engine::Preferences::CloseInstance();
}
