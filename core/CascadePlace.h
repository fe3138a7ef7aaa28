#pragma once

// A window's or an area's size, and a place inside an area from its top left, in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(PixelPoint, PixelPoint) = default;
};

// Where the window numbered `index` (from 0) goes when document windows open one below and to
// the right of the other by `step`, starting again at the top left once the next would reach
// past the area. A window larger than the area goes to its top left.
[[nodiscard]] PixelPoint CascadePosition(PixelSize window, PixelSize area, int index, int step);
