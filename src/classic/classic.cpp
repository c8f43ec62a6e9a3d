// The classic game's objects: a chopper that flies itself along the top of
// the field, bombs dropped from it and soldiers walking along the bottom.
#include "classic/classic.h"

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "sound/sound.h"

namespace {

constexpr int16_t kFieldWidth = 408;
constexpr int16_t kChopperWidth = 85;
constexpr int16_t kChopperHeight = 49;
constexpr int16_t kChopperRightmost = kFieldWidth - kChopperWidth;  // 323
constexpr int16_t kSinkFloor = 300;
constexpr int16_t kBombSize = 31;
// Compared with a bomb's top edge in field coordinates, not with its lower edge.
constexpr int16_t kBombGround = 376;
constexpr int16_t kSoldierSize = 29;
// A soldier is 29 wide, so at -32 its right edge is at -3 and it walks in from wholly outside the
// field.
constexpr int16_t kSoldierStartX = -32;
constexpr int16_t kSoldierY = 355;

void RestartSound(SoundSlot slot) {
  StopSound(slot);
  PlaySound(slot);
}

// Every classic object is a cut from its sheet, placed in field coordinates.
void DrawClassicSprite(const char* name, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY) {
  DrawSprite(x + ClassicFieldX, y + ClassicFieldY, width, height, name, srcX, srcY, true, 1, 0, 1, 1, 1);
}

// Compares top left corners, limits included: a soldier at X 100, Y 355 is touched by a bomb with
// X from 85 to 115 and Y from 335 to 383.
bool BombTouches(const ClassicBombRec& bomb, const ClassicSoldierRec& soldier) {
  return !(bomb.X > soldier.X + 15 || bomb.X < soldier.X - 15 || bomb.Y < soldier.Y - 20 ||
           bomb.Y > soldier.Y + 28);
}

// A removed soldier takes part in no further hit tests, so one soldier under
// two bombs scores once and leaves the field once.
void HitClassicSoldier(ClassicSoldierRec& soldier) {
  for (ClassicBombRec& bomb : ClassicBombs) {
    if (!soldier.Active) return;
    if (!bomb.Active || !BombTouches(bomb, soldier)) continue;
    // A bomb is dropped with three hits, so it falls on through its first two soldiers and is gone
    // with the third.
    bomb.HitsLeft -= 1;
    if (bomb.HitsLeft <= 0) bomb.Active = false;
    RestartSound(SoundPopMan);
    ClassicHits += 1;
    ClassicScore += 50;
    soldier.Active = false;
    ClassicLiveSoldiers -= 1;
  }
}

void DrawHudLine(const std::string& text, int16_t x, int16_t y) {
  DrawText(FontTerminal9, text, x, y, ColorDarkRed);
}

}  // namespace

// Clearing Active is enough to free a slot: the drop and spawn functions set the other fields
// again before the slot is used. The chopper's animation frame is not reset and simply runs on.
void ResetClassic() {
  ClassicScore = 0;
  ClassicOver = false;
  ClassicMissed = 0;
  ClassicHits = 0;
  ClassicLiveSoldiers = 0;
  ClassicChopperY = ClassicStartY;
  ClassicChopperX = ClassicStartX;
  ClassicChopperFacing = ClassicFacingRight;
  for (ClassicBombRec& bomb : ClassicBombs) bomb.Active = false;
  for (ClassicSoldierRec& soldier : ClassicSoldiers) soldier.Active = false;
}

void PostMessage(const std::string& text) {
  MessageText = text;
  MessageAlpha = 0;
  MessageRising = true;
}

void ResetClassicMessage() {
  MessageAlpha = 0;
  MessageRising = false;
  MessageText = "";
}

void DrawClassicBackground() {
  // These are screen coordinates, so they must change together with ClassicFieldX, ClassicFieldY
  // and kFieldWidth. The upper band ends at 35 + 363 = 398, where the lower one starts and where
  // the backdrop, 240 + 158, has its last row above.
  DrawGradientRect(116, 35, 408, 363, 0, 1, 1, 1);
  DrawGradientRect(116, 398, 408, 42, 1, 1, 1, 1);
  DrawSprite(116, 240, 408, 158, "classic_bg", 0, 0, true, 1, 0, 1, 1, 1);
}

void MoveClassicChopper() {
  if (ClassicOver) {
    // Only reached after a win: the chopper sinks and settles.
    if (ClassicChopperY < kSinkFloor) ClassicChopperY += 2;
    return;
  }
  // Steps of 2 can pass an edge, so the position is set back onto it before the turn: from 128 the
  // 98th step gives 324, which becomes 323. The way back then runs over odd positions to 1 and -1,
  // which becomes 0.
  if (ClassicChopperFacing == ClassicFacingLeft) {
    ClassicChopperX -= 2;
    if (ClassicChopperX <= 0) {
      ClassicChopperX = 0;
      ClassicChopperFacing = ClassicFacingRight;
    }
  } else if (ClassicChopperFacing == ClassicFacingRight) {
    ClassicChopperX += 2;
    if (ClassicChopperX >= kChopperRightmost) {
      ClassicChopperX = kChopperRightmost;
      ClassicChopperFacing = ClassicFacingLeft;
    }
  }
}

void DrawClassicChopper() {
  // The facing is used directly as the source column; the right-facing frames start one chopper
  // width, 85, into the sheet.
  DrawClassicSprite("classic_chopper", ClassicChopperX, ClassicChopperY, kChopperWidth, kChopperHeight,
                    ClassicChopperFacing, ClassicChopperFrameY);
}

// Takes the first free of the ten slots; while all ten bombs are falling, or the game is paused,
// the request is dropped and not remembered.
void DropClassicBomb() {
  if (Paused) return;
  int k = 0;
  while (k < 10 && ClassicBombs[k].Active) ++k;
  if (k == 10) return;
  // Bombs in neighbouring slots leave the chopper at least one tick apart.
  if (k > 0 && ClassicBombs[k - 1].Active && ClassicBombs[k - 1].Age < 1) return;
  ClassicBombRec& bomb = ClassicBombs[k];
  bomb.VelY = 1;
  bomb.HitsLeft = 3;
  bomb.Active = true;
  bomb.Y = static_cast<int16_t>(ClassicChopperY + kChopperHeight);
  // Centres the bomb under the chopper: 42 - 15 = 27 to the right of its left edge, so a chopper
  // at 128 drops at 155.
  bomb.X = NearShort(IntFloor(kChopperWidth / 2.0) - IntFloor(kBombSize / 2.0) + ClassicChopperX);
  bomb.Age = 0;
  bomb.FrameY = 0;
  RestartSound(SoundDropBomb);
}

void UpdateClassicBombs() {
  for (ClassicBombRec& bomb : ClassicBombs) {
    if (!bomb.Active) continue;
    if (CheatClassicPhysics)
      bomb.VelY += Gravity / 2;
    else
      bomb.VelY = 1;
    // Y holds whole pixels while VelY keeps its fraction. With the physics cheat and Gravity at
    // 0.5, a bomb at 105 moves by 1.25 to 106, then by 1.5 to 107.5, which is stored as 108.
    bomb.Y = NearShort(bomb.Y + bomb.VelY);
    DrawClassicSprite("classic_bomb", bomb.X, bomb.Y, kBombSize, kBombSize, 0, bomb.FrameY);
    // Tested after drawing, so the bomb is still seen in the frame in which it lands.
    if (bomb.Y >= kBombGround) bomb.Active = false;
  }
}

void CheckClassicSpawn() {
  // The number of soldiers allowed grows with the hits: one at the start, six after five hits, up
  // to the 256 slots. At most one is added per call, so a gap fills over several calls.
  if (ClassicLiveSoldiers < ClassicHits + 1) SpawnClassicSoldier();
}

void SpawnClassicSoldier() {
  int s = 0;
  while (s < 256 && ClassicSoldiers[s].Active) ++s;
  if (s == 256) return;
  // Keep a soldier's width between a newcomer and the one before it.
  if (s > 0 && ClassicSoldiers[s - 1].Active && ClassicSoldiers[s - 1].X < 32) return;
  ClassicSoldierRec& soldier = ClassicSoldiers[s];
  soldier.Active = true;
  soldier.X = kSoldierStartX;
  soldier.Y = kSoldierY;
  soldier.FrameY = 0;
  ClassicLiveSoldiers += 1;
}

void UpdateClassicSoldiers() {
  for (ClassicSoldierRec& soldier : ClassicSoldiers) {
    if (!soldier.Active) continue;
    soldier.X += 1;
    // A soldier that walks out is made inactive before the hit test below, so it can't count as
    // both missed and hit.
    if (soldier.X >= kFieldWidth) {
      RestartSound(SoundMissMan);
      ClassicMissed += 1;
      soldier.Active = false;
      ClassicLiveSoldiers -= 1;
    }
    HitClassicSoldier(soldier);
    // Drawn even when it left the field this frame: the player sees it go.
    DrawClassicSprite("classic_soldier", soldier.X, soldier.Y, kSoldierSize, kSoldierSize, 0, soldier.FrameY);
  }
}

// Steps each sheet down by one frame height and wraps at its end: three bomb frames (0, 31, 62),
// four soldier frames and four chopper frames. The steps must match the sprite sizes used for
// drawing.
void AnimateClassic() {
  for (ClassicBombRec& bomb : ClassicBombs) {
    if (!bomb.Active) continue;
    bomb.FrameY += 31;
    if (bomb.FrameY >= 93) bomb.FrameY = 0;
  }
  for (ClassicSoldierRec& soldier : ClassicSoldiers) {
    if (!soldier.Active) continue;
    soldier.FrameY += 29;
    if (soldier.FrameY >= 116) soldier.FrameY = 0;
  }
  ClassicChopperFrameY += 49;
  if (ClassicChopperFrameY >= 196) ClassicChopperFrameY = 0;
}

void AgeClassicBombs() {
  for (ClassicBombRec& bomb : ClassicBombs)
    if (bomb.Active) bomb.Age += 1;
}

void DrawClassicHud() {
  // The status lines take screen coordinates; unlike the sprites they are not shifted by the
  // field's origin.
  DrawHudLine("SCORE: " + NumberText(ClassicScore), 121, 40);
  DrawHudLine("HIT: " + NumberText(ClassicHits), 121, 52);
  DrawHudLine("MISSED: " + NumberText(ClassicMissed), 121, 64);
  if (Paused) DrawHudLine("* PAUSED *", 280, 235);
}

void DrawClassicEnd() {
  // The score alone tells a win from a loss here. At 50 points a soldier, 100000 takes 2000 hits.
  if (ClassicScore >= 100000) {
    DrawHudLine("WELL DONE! YOU HAVE BEATEN SKYRATTLER!", 163, 36);
    DrawHudLine("THANKS FOR PLAYING!", 235, 48);
    DrawHudLine("VISIT OUR WEBSITE FOR MORE GREAT GAMES!", 164, 84);
    DrawHudLine(UpperCase(kMakerWebsite), 208, 96);
  } else {
    DrawHudLine("GAME OVER", 280, 135);
  }
  DrawHudLine("FINAL SCORE: " + NumberText(ClassicScore), 250, 147);
  DrawHudLine("PLAY AGAIN? (Y/N) ", 250, 243);
}
