// Points, sizes and rectangles in window coordinates (single precision, as on the handheld).
#pragma once

struct CGPoint {
    float x = 0, y = 0;
};
struct CGSize {
    float width = 0, height = 0;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};

inline CGRect CGRectMake(float x, float y, float w, float h) {
    return CGRect{{x, y}, {w, h}};
}
inline float CGRectGetMinX(CGRect r) {
    return r.origin.x;
}
inline float CGRectGetMinY(CGRect r) {
    return r.origin.y;
}
