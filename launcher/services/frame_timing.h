// launcher_frame_timing_*: what each frame of the window costs, for the window benchmark.
// Switched on once per process by VEZ_FRAME_TIMING (a value that begins with "0" is off); then
// the frame loop marks each frame's phases and launcher_frame_timing_report prints one line of
// medians on standard error. With timing off a mark costs one comparison; nothing here fails.
#pragma once

// The loop's work on a frame starts (after the wait for input).
void launcher_frame_timing_begin();
// Everything before the GL draw is done: events, the interface build, ImGui::Render and the
// draw-data signature.
void launcher_frame_timing_built();
// The GL draw and the present of a frame that was drawn (the automation step and the host's
// hook run between them); after launcher_frame_timing_built.
void launcher_frame_timing_draw_begin();
void launcher_frame_timing_draw_end();
// "[frame-timing] N frames at WxH, D drawn: build median B ms (p90 P ms), draw+present median
// G ms", for a window of width x height pixels.
void launcher_frame_timing_report(int width, int height);
