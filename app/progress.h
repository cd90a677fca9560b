// The twenty case progress flags: 1 at process start, 2 once the case is solved. Never saved.
#pragma once

#include "cases/case_content.h"

namespace casebook {

extern int lock_var1, lock_var2, lock_var3, lock_var4, lock_var5, lock_var6, lock_var7, lock_var8,
    lock_var9, lock_var10, lock_var11, lock_var12, lock_var13, lock_var14, lock_var15, lock_var16,
    lock_var17, lock_var18, lock_var19, lock_var20;

// The flag of case 1..kCaseCount (the hosts read the case count from here too).
int& progress_flag(int case_number);
// Every flag back to 1, as at process start: a new game.
void reset_progress();

}  // namespace casebook
