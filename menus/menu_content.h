// The content of the title and case select screens: the files they load and the design points
// where they show them. Pure data, read by the screens and by the asset manifest.
#pragma once

#include <string>

#include "cases/case_content.h"
#include "engine/geometry.h"

namespace casebook {

// A picture and the design point where its screen shows it.
struct PlacedFile {
  const char* file;
  engine::Point point;
};

// The title screen.
namespace title_screen {
inline constexpr PlacedFile kBackground{"main-screen-bg-1.png", {512, 384}};
inline constexpr PlacedFile kFigure{"criminal-1.png", {615, 540}};  // fades in and out
inline constexpr PlacedFile kPlayButton{"Play.png", {696, 323}};    // spins; opens case select
inline constexpr const char* kPlaySound = "success.mp3";
}  // namespace title_screen

// The case select screen. Cards and locks show in the middle one at a time.
namespace case_select {
inline constexpr engine::Point kMiddle{512, 384};
inline constexpr PlacedFile kBackground{"level-screen-bg.png", kMiddle};
inline constexpr PlacedFile kHomeButton{"home-5.png", {50, 620}};
inline constexpr PlacedFile kNextButton{"next.png", {950, 384}};
inline constexpr PlacedFile kBackButton{"back.png", {83, 384}};
inline constexpr PlacedFile kLock{"lock.png", kMiddle};   // over a card not yet open
inline constexpr const char* kButtonSound = "touch.mp3";  // home, next and back
inline constexpr const char* kOpenSound = "click 2.mp3";  // a card opens its case

// The card of case `number` (1..kCaseCount), "level-N.png".
inline std::string case_card(int number) {
  return "level-" + std::to_string(number) + ".png";
}
}  // namespace case_select

}  // namespace casebook
