// The labelled pack style: each picture a box coloured by its role, a simple shape that says
// what it stands for, and its file name, at the manifest's size.
#pragma once

#include "assets/image.h"
#include "assets/manifest.h"
#include "assets/text.h"

namespace casebook::assets {

// The labelled picture of `entry` at its intended size. Jigsaw parts and the full evidence
// are cut from the case's labelled evidence picture.
Image labelled_picture(const Entry& entry, TextPainter& text);

// The whole labelled jigsaw evidence of case 15 or 20, one pixel per design cell of its
// rectangle.
Image labelled_jigsaw_evidence(int case_number, TextPainter& text);

}  // namespace casebook::assets
