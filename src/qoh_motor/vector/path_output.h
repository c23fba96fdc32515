#pragma once
// Engine paths as HP-GL/2 vectors: polylines and Beziers in encoded form, polygons for fills, clipping by
// input window or clip lines, and the line attributes (pen, width, joins, caps, user line types).

#include <cstdint>

#include "device/pdev.h"

BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* brush,
                   POINTL* brush_origin, LINEATTRS* line, MIX mix);
BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix,
                 FLONG options);
BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                          BRUSHOBJ* stroke_brush, LINEATTRS* line, BRUSHOBJ* fill_brush, POINTL* brush_origin,
                          MIX mix, FLONG options);

// `origin` is added to every point (glyph origins); `path` may be null to fill the clip region itself.
int OutputPath(PDEV* pdev, const POINTL* origin, CLIPOBJ* clip, PATHOBJ* path, const POINTL* brush_origin,
               BRUSHOBJ* fill, BRUSHOBJ* stroke, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
               std::uint32_t path_mode);
int FillRectangle(PDEV* pdev, const RECTL& rectangle, BRUSHOBJ* fill, BRUSHOBJ* stroke,
                  const POINTL* brush_origin, std::uint32_t rop, const LINEATTRS* line, XFORMOBJ* transform,
                  std::uint32_t path_mode);
int FillClipRectangles(PDEV* pdev, CLIPOBJ* clip, const POINTL* brush_origin, BRUSHOBJ* fill, std::uint32_t rop,
                       const LINEATTRS* line, XFORMOBJ* transform, std::uint32_t path_mode);
int IsRopSupported(PDEV* pdev, std::uint32_t rop, std::uint32_t path_mode);
// Colour is a device colour (blue in the low byte), -1 for white; width in device pixels.
void SelectPen(PDEV* pdev, std::int32_t colour, float width, bool grey);

// A stroke the path writer declined (complex clip), drawn as the engine's clipped line runs.
int StrokeClippedPath(PDEV* pdev, SURFOBJ* surface, CLIPOBJ* clip, PATHOBJ* path, const POINTL* brush_origin,
                      BRUSHOBJ* stroke, std::uint32_t rop, LINEATTRS* line, XFORMOBJ* transform);
// Colour, width, line attributes and merge control of a stroke.
void SetStrokePen(PDEV* pdev, const POINTL* brush_origin, BRUSHOBJ* stroke, std::uint32_t rop,
                  const LINEATTRS* line, XFORMOBJ* transform);
// Pen width in device pixels; 1 when the transform scaled it (`scale` is then set).
int GetPenWidth(float* width, const LINEATTRS* line, XFORMOBJ* transform, float* scale);
// "LA" joins, caps and miter of wide geometric lines, and the user line type ("UL1", "LT1") or solid "LT".
// The miter limit of the caller's attributes is raised to 1.0 when below.
void SetLineAttributes(PDEV* pdev, const LINEATTRS* line, const float* scale);
