// How a control places itself in its parent beyond its own bounds: docking
// (Align), edges kept at a fixed distance from the parent's (Anchors), edges
// tied to a sibling's edge with a spacing (anchor sides and BorderSpacing),
// and size limits (Constraints).
#pragma once

#include <cstdint>

class TControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;

// asrLeft is asrTop and asrRight is asrBottom: the near and far edge.
enum TAnchorSideReference { asrTop, asrBottom, asrCenter };
constexpr TAnchorSideReference asrLeft = asrTop;
constexpr TAnchorSideReference asrRight = asrBottom;

struct TAnchorSide {
  TControl* Control = nullptr; // a sibling, or the parent itself
  TAnchorSideReference Side = asrTop;
};

struct TBorderSpacing {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Around = 0; // added to each side
};

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0; // 0: no limit
};

// Space a container keeps between its edges and its children when it sizes itself.
struct TChildSizing {
  int LeftRightSpacing = 0;
  int TopBottomSpacing = 0;
};
