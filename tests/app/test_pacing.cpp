// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a run on a display that refreshes 60 times a second: each step's frame is shown
// once, whatever the delay between steps, and the run takes its steps' time, not a refresh more
// where the delay lies between one refresh and two.
#include <set>

#include "backend.h"
#include "runprog.h"

namespace {

class Pacing : public Scratch, public ::testing::WithParamInterface<int> {};

const double REFRESH = 1000.0 / 60;
const int NSTP = 24;

TEST_P(Pacing, EachStepsFrameIsShownOnce) {
  int ndel = GetParam();
  write_params(params({{6, std::to_string(NSTP) + " 5 2 180 " + std::to_string(ndel)}}));
  size_t at_end = 0;
  // The frames kept from the run's start on: the refresh is set after "Get E and PSI" is shown.
  ASSERT_EQ(runprog("get", {[] { headless_set_refresh(REFRESH); },
                            [] { PostMessageA(user_window(), WM_COMMAND, IDM_RUN, 0); },
                            [&at_end] { at_end = headless_frames().size(); }}),
            0);
  ASSERT_EQ(tdstate.istp, NSTP);
  const auto& shown = headless_frames();
  // One frame for each step; the last one's is shown with the note that ends the run.
  ASSERT_EQ(at_end, (size_t)NSTP) << "ndel " << ndel;
  std::set<uint64_t> sums;
  for (size_t i = 0; i < at_end; ++i) {
    sums.insert(shown[i].sum);
    if (i > 0) {
      EXPECT_GE(shown[i].ms - shown[i - 1].ms, REFRESH - 1e-9) << "frame " << i;
    }
  }
  EXPECT_EQ(sums.size(), at_end) << "a frame shown twice";
  double delay = ndel * (ndel - 1) / 2 * 0.01;
  double step = std::max(delay, REFRESH);
  double took = shown[at_end - 1].ms - shown[0].ms;
  EXPECT_LT(took, (NSTP - 1) * step + REFRESH) << "ndel " << ndel;
  EXPECT_GE(took, (NSTP - 1) * step - REFRESH) << "ndel " << ndel;
}

// No delay, one below a refresh (the shipped 10), between one refresh and two, longer.
INSTANTIATE_TEST_SUITE_P(Delays, Pacing, ::testing::Values(0, 10, 60, 70, 80, 100));

} // namespace
