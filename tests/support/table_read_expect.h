// A check that the run holds one read of a table: its points and what the reader could not take.
#pragma once

#include <gtest/gtest.h>

#include "shared/shared_state.h"

// `expected` is a TablePoints, or a SharedState as an earlier read left it.
template <class Read>
void ExpectRunHoldsRead(const morvane::SharedState& S, const Read& expected) {
  EXPECT_EQ(S.N, expected.N);
  EXPECT_EQ(S.X_S, expected.X_S);
  EXPECT_EQ(S.Y_S, expected.Y_S);
  EXPECT_EQ(S.CUTOFFX_S, expected.CUTOFFX_S);
  EXPECT_EQ(S.CUTOFFLINE, expected.CUTOFFLINE);
  EXPECT_EQ(S.ENDMARKLINE, expected.ENDMARKLINE);
  EXPECT_EQ(S.LONGLINE, expected.LONGLINE);
  EXPECT_EQ(S.DECIMALMARKS, expected.DECIMALMARKS);
  EXPECT_EQ(S.WIDEEXPONENT, expected.WIDEEXPONENT);
  EXPECT_EQ(S.NONUMBERLINE, expected.NONUMBERLINE);
  EXPECT_EQ(S.NONUMBER_S, expected.NONUMBER_S);
  EXPECT_EQ(S.NOPOINTLINE, expected.NOPOINTLINE);
  EXPECT_EQ(S.NOPOINTLINES, expected.NOPOINTLINES);
  EXPECT_EQ(S.POINTGROUPLINE, expected.POINTGROUPLINE);
  EXPECT_EQ(S.POINTGROUP_S, expected.POINTGROUP_S);
  EXPECT_EQ(S.PARENLINE, expected.PARENLINE);
  EXPECT_EQ(S.PAREN_S, expected.PAREN_S);
}
