// wipe_recorder.h -- a wipe target for tests: counts key tests and joystick polls, records rectangles and
// pauses, optionally paints the rectangles into a memory bitmap, and lets a key or button arrive on cue.
// Built on GoogleTest.
#pragma once

#include <allegro.h>

#include <vector>

#include "effects/wipe_interpreter.h"

namespace vexmoor::test {

struct WipeRect {
    int x1, y1, x2, y2;
};

class WipeRecorder : public WipeTarget {
public:
    int beat = 0;              // what music_beat reports
    int beat_step = 0;         // added to beat after every report
    int key_on_test = -1;      // the key arrives at this key test (1 = the first); -1 never
    int button_on_poll = -1;   // the button is down from this poll on; -1 never
    BITMAP* canvas = nullptr;  // when set, rectangles are painted into it with colour 0

    int key_tests = 0;
    int joystick_polls = 0;
    int idles = 0;
    std::vector<WipeRect> rects;
    std::vector<int> pauses;

    int music_beat() override
    {
        int reported = beat;
        beat += beat_step;
        return reported;
    }
    bool key_waiting() override
    {
        ++key_tests;
        return key_on_test > 0 && key_tests >= key_on_test;  // a key stays in the buffer once there
    }
    bool joystick_button() override
    {
        ++joystick_polls;
        return button_on_poll > 0 && joystick_polls >= button_on_poll;
    }
    void idle() override { ++idles; }
    void fill_black(int x1, int y1, int x2, int y2) override
    {
        rects.push_back({x1, y1, x2, y2});
        if (canvas) rectfill(canvas, x1, y1, x2, y2, 0);
    }
    void pause(int milliseconds) override { pauses.push_back(milliseconds); }
};

}  // namespace vexmoor::test
