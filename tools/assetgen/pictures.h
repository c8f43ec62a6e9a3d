// Every picture of the game, drawn from the shared palette and pixel maps.
// Modern pictures: outlined, lit from the upper left. Classic pictures:
// flat colours, drawn at half size and doubled.
#pragma once

#include <string>

#include "image.h"
#include "sources.h"

struct Art {
  Palette Pal;
  PixelMaps Maps;
};
inline Colour C(const Art& art, const std::string& name) { return Pal(art.Pal, name); }

// Shared helpers (shapes.cpp).
float Noise1(float x, int period, int seed);                        // periodic, 0..1
float Fbm1(float x, int width, int cells, int octaves, int seed);   // periodic over width
float Fbm2(float x, float y, int width, int cells, int octaves, int seed);
float Hash01(int x, int y, int seed);
// A ball lit from the upper left in four tones (light, base, dark, deepest).
void ShadedEllipse(Image& img, float cx, float cy, float rx, float ry, const Colour tones[4]);
void DrawLabel(Image& img, const Art& art, const std::string& text, int x, int y, int scale, Colour ink);
int LabelWidth(const std::string& text, int scale);

// Player side and foes (sprites.cpp, forces.cpp).
Image ChopperFrame(const Art& art, int rotor, bool facingRight);
Image ChopperSheet(const Art& art);
Image BombPicture(const Art& art);
Image BlastStrip(const Art& art);
Image SoldierFrame(const Art& art, int frame, bool crew);
Image SoldierSheet(const Art& art);
Image TankFrame(const Art& art, int frame);
Image TankSheet(const Art& art);
Image BulletPicture(const Art& art);
Image CratePicture(const Art& art);
Image ChutePicture(const Art& art);
Image StarPicture(const Art& art);

// Backdrops (scenery.cpp).
Image CloudTile(const Art& art);
Image HillsTile(const Art& art);
Image MountainsTile(const Art& art);
Image SnowGround(const Art& art);
Image GrassGround(const Art& art);

// Maker's mark, about pictures, console, desktop icon (extras.cpp).
Image LogoPicture(const Art& art);
Image CrewShot(const Art& art);
Image CrewShot2(const Art& art);
Image ConsolePicture(const Art& art);
Image IconPicture(const Art& art, int size);

// The classic mode's set (classic.cpp).
Image ClassicBackground(const Art& art);
Image ClassicChopperSheet(const Art& art);
Image ClassicBombSheet(const Art& art);
Image ClassicSoldierSheet(const Art& art);
