/*
 * Keeps one global int per case and maps a case number to it, so the named variable and
 * progress_flag read and write the same value.
 */
#include "app/progress.h"

#include <cassert>

namespace casebook {

int lock_var1 = 1, lock_var2 = 1, lock_var3 = 1, lock_var4 = 1, lock_var5 = 1, lock_var6 = 1,
    lock_var7 = 1, lock_var8 = 1, lock_var9 = 1, lock_var10 = 1, lock_var11 = 1, lock_var12 = 1,
    lock_var13 = 1, lock_var14 = 1, lock_var15 = 1, lock_var16 = 1, lock_var17 = 1, lock_var18 = 1,
    lock_var19 = 1, lock_var20 = 1;

int& progress_flag(int case_number) {
  static int* const flags[kCaseCount] = {
      &lock_var1,  &lock_var2,  &lock_var3,  &lock_var4,  &lock_var5,  &lock_var6,  &lock_var7,
      &lock_var8,  &lock_var9,  &lock_var10, &lock_var11, &lock_var12, &lock_var13, &lock_var14,
      &lock_var15, &lock_var16, &lock_var17, &lock_var18, &lock_var19, &lock_var20};
  // Case numbers start at 1 and the table at 0, so case 20 is flags[19]; callers must pass 1 to
  // kCaseCount.
  assert(case_number >= 1 && case_number <= kCaseCount);
  return *flags[case_number - 1];
}

void reset_progress() {
  for (int n = 1; n <= kCaseCount; ++n) progress_flag(n) = 1;
}

}  // namespace casebook
