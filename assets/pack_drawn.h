// The drawn pack style: rooms strewn with things, people on cards, stamps and banners with
// their words. Pictures keep the sizes of the manifest.
#pragma once

#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/emoji.h"
#include "assets/image.h"
#include "assets/manifest.h"
#include "assets/pack_common.h"
#include "assets/palette.h"
#include "engine/geometry.h"

namespace casebook::assets {

// A decoy thing of a room, its box in design space (origin bottom left), and how it lies
// there: turned, tinted toward the room behind it, partly under a piece of the room, as the
// targets are.
struct Decoy {
  std::string emoji;
  engine::Rect box;
  float angle = 0;  // degrees
  float tint = 0;   // 0..1
  bool covered = false;
};

// The decoys strewn over case `number`'s room: none of the case's five things, each box
// clear of every item and of the others, in sizes from a third of the items' side to more
// than the side. Where they lie does not depend on what the case's things are, so one
// thing's art changes at most its look-alike and the decoy of the same thing. The same on
// every call.
std::vector<Decoy> room_decoys(int number);

// How one of a room's five targets is hidden (k 0..3: the objects, 4: the evidence): its
// drawn side as a share of its item's side, how far it is turned, how far its colours are
// mixed toward the room's behind it, and whether a piece of the room covers part of it.
struct Hiding {
  float scale;
  float angle;  // degrees
  float tint;   // 0..1
  bool covered;
};
Hiding hiding(int number, int k);

// A target as its room hides it, each picture the size of its item: the thing alone as
// drawn, the piece of the room drawn over it (clear where there is none), and the item's
// picture, the thing under the cover. The room draws the same cover at the same place.
struct Target {
  Image thing;
  Image cover;
  Image picture;
};
Target target(int number, int k, Painters& painters);

// A thing that looks like `emoji`, which a room places among its decoys near it; null when
// there is none.
const char* look_alike(const std::string& emoji);

// Case `number`'s room, 1024 x 768, with or without its decoys.
Image room_picture(int number, Painters& painters, bool with_decoys = true);

// Case `number`'s room as its file holds it: in a palette of its own, dithered, which its
// items' covers take too, so that room and items still agree pixel for pixel. Worked out once
// per case.
struct RoomFile {
  Palette palette;
  Image picture;
};
const RoomFile& room_file(int number, Painters& painters);

// Target k's picture as its item file holds it: the cover in the colours that the room's
// file shows at the same place.
Image item_file(int number, int k, Painters& painters);

// A thing as the rooms show it, centred in a `side` x `side` square: the emoji and its shadow.
void draw_thing(Image& img, EmojiPainter& emoji, const std::string& what, float cx, float cy,
                int side);

// The thing in slot `slot` (0..3 the objects, 4 the evidence) of case `number`.
const Thing& thing_of(int number, int slot);

// The thing that a room item or bar icon file of case `number` shows.
const Thing& thing_shown(int number, const std::string& file);

// The whole jigsaw evidence of case 15 or 20 as drawn, one pixel per design cell; each part's
// picture is its cut (cut_part) with its outline drawn along its edge.
Image jigsaw_evidence(int number, Painters& painters);

// The drawn picture of `entry` at its manifest size.
Image drawn_picture(const Entry& entry, Painters& painters);

}  // namespace casebook::assets
