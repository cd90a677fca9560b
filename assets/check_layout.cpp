// Layout rules: the pictures' sizes at the places the game shows them.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "assets/check.h"
#include "assets/check_jigsaw.h"
#include "assets/manifest.h"
#include "cases/case_content.h"
#include "menus/menu_content.h"

namespace casebook::assets {
namespace {

using engine::Point;
using engine::Rect;

constexpr float kHintButtonMax = 40;

// A point as "(x, y)" for reports.
std::string at(Point p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
  return text;
}

// The box of `file` centred on `p`, when the picture decoded.
std::optional<Rect> box(const PictureMap& pictures, const std::string& file, Point p) {
  auto it = pictures.find(file);
  if (it == pictures.end()) return std::nullopt;
  const float w = float(it->second.width), h = float(it->second.height);
  return Rect{{p.x - w / 2, p.y - h / 2}, {w, h}};
}

// True when `inner` lies wholly within `outer`, edges included.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.min_x() >= outer.min_x() && inner.max_x() <= outer.max_x() &&
         inner.min_y() >= outer.min_y() && inner.max_y() <= outer.max_y();
}

// A placed picture: its file, where it sits, and its box there.
struct Placed {
  std::string file;
  Point point;
  Rect rect;
};

// The picture `file` placed at `p`, when it decoded.
std::optional<Placed> place(const PictureMap& pictures, const std::string& file, Point p) {
  if (auto r = box(pictures, file, p)) return Placed{file, p, *r};
  return std::nullopt;
}

// Case cards stay clear of the next, back and home buttons.
void case_cards(const PictureMap& pictures, std::vector<Shortfall>& out) {
  namespace s = case_select;
  const std::optional<Placed> buttons[] = {
      place(pictures, s::kNextButton.file, s::kNextButton.point),
      place(pictures, s::kBackButton.file, s::kBackButton.point),
      place(pictures, s::kHomeButton.file, s::kHomeButton.point)};
  for (int k = 1; k <= kCaseCount; ++k) {
    const auto card = place(pictures, s::case_card(k), s::kMiddle);
    if (!card) continue;
    for (const auto& button : buttons) {
      if (button && card->rect.intersects(button->rect)) {
        out.push_back({card->file, "case card at " + at(s::kMiddle) + " overlaps the button " +
                                       button->file + " at " + at(button->point)});
      }
    }
  }
}

// Reports every pair of the pictures that overlap.
void clear_of_each_other(const std::vector<Placed>& placed, const std::string& what,
                         std::vector<Shortfall>& out) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i].rect.intersects(placed[j].rect)) {
        out.push_back({placed[i].file, what + " overlap: " + placed[i].file + " at " +
                                           at(placed[i].point) + " and " + placed[j].file + " at " +
                                           at(placed[j].point)});
      }
    }
  }
}

// The two suspect cards, the five items of the room, and the five bar icons of one case.
void case_scene(const PictureMap& pictures, const CaseContent& c, std::vector<Shortfall>& out) {
  namespace p = case_points;
  std::vector<Placed> cards;
  for (auto card : {place(pictures, c.criminal_card, p::kLeftCard),
                    place(pictures, c.suspect_card, p::kRightCard)}) {
    if (card) cards.push_back(*card);
  }
  clear_of_each_other(cards, "suspect cards", out);

  std::vector<Placed> items;
  for (int k = 0; k < 4; ++k) {
    if (auto item = place(pictures, c.clues[k], c.clue_points[k])) items.push_back(*item);
  }
  if (auto item = place(pictures, c.evidence, c.evidence_point)) items.push_back(*item);
  clear_of_each_other(items, "items of the room", out);

  std::vector<Placed> icons;
  for (int k = 0; k < 5; ++k) {
    const std::string& file = k < 4 ? c.clue_icons[k] : c.evidence_icon;
    if (auto icon = place(pictures, file, p::kBarSlots[k])) icons.push_back(*icon);
  }
  clear_of_each_other(icons, "bar icons", out);
  if (auto bar = box(pictures, shared_files::kPanel, p::kPanel)) {
    for (const Placed& icon : icons) {
      if (!inside(icon.rect, *bar)) {
        out.push_back({icon.file, "bar icon at " + at(icon.point) +
                                      " does not fit on the item bar " + shared_files::kPanel});
      }
    }
  }
}

// The hint button is a small square touch area.
void hint_button(const PictureMap& pictures, std::vector<Shortfall>& out) {
  auto it = pictures.find(shared_files::kHintButton);
  if (it == pictures.end()) return;
  const Image& img = it->second;
  if (img.width > kHintButtonMax || img.height > kHintButtonMax) {
    out.push_back({it->first, "hint button is " + std::to_string(img.width) + " x " +
                                  std::to_string(img.height) + ", larger than 40 x 40"});
  }
}

// Case 9: each photo lies on the camera, and the camera button on the camera clear of it.
void camera(const PictureMap& pictures, std::vector<Shortfall>& out) {
  const PhotoContent& photo = *case_content(9).photo;
  const auto cam = box(pictures, photo.camera, photo.camera_point);
  if (!cam) return;
  const auto button = place(pictures, photo.camera_button, photo.camera_button_point);
  if (button && !inside(button->rect, *cam)) {
    out.push_back(
        {photo.camera, "camera button at " + at(button->point) + " does not lie on the camera"});
  }
  for (const std::string& file : photo.photos) {
    const auto shot = place(pictures, file, photo.photo_point);
    if (!shot) continue;
    if (!inside(shot->rect, *cam)) {
      out.push_back({file, "photo at " + at(shot->point) + " does not lie on the camera"});
    }
    if (button && shot->rect.intersects(button->rect)) {
      out.push_back({file, "photo at " + at(shot->point) + " covers the camera button"});
    }
  }
}

}  // namespace

void check_layout(const PictureMap& pictures, std::vector<Shortfall>& out) {
  case_cards(pictures, out);
  hint_button(pictures, out);
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    case_scene(pictures, c, out);
    if (c.jigsaw) check_jigsaw(pictures, c, out);
  }
  camera(pictures, out);
}

}  // namespace casebook::assets
