// What the game needs from a web page when it runs in one: the picture
// shown at the page's animation frames while the game keeps its own pace,
// storage that outlives the visit, and sound that may start only after the
// player's first key press or click. On the desktop there is no page: the
// window, the disk and the sound device already do all of this.
#pragma once

#include <string>

// Gives the thread back to the page until the next main-loop pass is due.
// The game runs 60 passes a second whatever the page's frame rate: a fast
// display sees a picture held for more than one of its frames, a slow one
// gets two passes between its frames. Under the virtual clock the page only
// gets the thread now and then, so that it stays alive.
void WaitForNextPass();

// The page's sound output is running (browsers start it only after a
// gesture of the player); sounds asked for before that are not played.
// Resting counts as running: the next sound wakes it.
bool SoundOutputRunning();

// A page's sound output rests after a second and a half of silence, so that
// the browser's audio threads sleep while nothing sounds; `sounding` is
// asked once a pass. The desktop's sound device costs nothing while it
// mixes silence; there this does nothing.
void RestSoundWhenSilent(bool (*sounding)());
// Wakes a resting output before a sound starts; its first samples then
// come as soon as the browser has the output going again.
void WakeSound();

// A browser polls its pads for a page all the while the page listens for
// them, at a share of a core; the desktop's pads cost nothing until one
// comes.
bool ListeningForPadsCosts();

// Keeps a copy of a file the game has just written, so that the next visit
// finds it again; false when the page's storage refused it (the page shows
// the reason too). On the desktop the file on disk is what is kept.
bool KeepForNextVisit(const std::string& path, const std::string& bytes);
// A file the game deleted is gone from the page's storage too, so that the
// next visit does not bring it back. Handed over without waiting.
void ForgetForNextVisit(const std::string& path);

// The page is going away (its tab or the browser is closed): on the desktop
// the window's close request ends the pass and the run, but a page gets no
// further pass, so the handler runs at once, between two frames, and what
// it writes is handed to the storage without waiting for it. The desktop
// has no such moment; there this does nothing.
void SetPageClosingHandler(void (*handler)());

// A page may also go without any word at all (a reload, another address, a
// browser that ends it), so there keep runs after every pass and what it
// writes is handed to the storage without waiting; the storage keeps the
// writes in their order. The desktop keeps its files when the game ends;
// there this does nothing.
void KeepChangesEveryPass(void (*keep)());
