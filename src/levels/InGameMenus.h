#pragma once
// One level on screen, one file each under levels/ingame/: the in-game menu (the scene with
// its character, a heart per showing after the first), the drawing screen, the header, the
// win overlay and the game scene's handler that gates the win (one per attempt) and opens
// the result screen.
#include "levels/ingame/GameHandler.h"
#include "levels/ingame/HUD.h"
#include "levels/ingame/InGameCanvasHandler.h"
#include "levels/ingame/InGameMenu.h"
#include "levels/ingame/LevelHUD.h"
#include "levels/ingame/MenuDraw.h"
