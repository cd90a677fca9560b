// The jigsaw layout rule of the asset check.
#pragma once

#include <vector>

#include "assets/check.h"
#include "cases/case_content.h"

namespace casebook::assets {

// Checks the jigsaw of case `c`: every loose part starts off its own place and can be picked
// there, and the five parts centred on their places tile the evidence exactly (the whole
// "full-evidence.png" picture, where the case has one) on the board.
void check_jigsaw(const PictureMap& pictures, const CaseContent& c, std::vector<Shortfall>& out);

}  // namespace casebook::assets
