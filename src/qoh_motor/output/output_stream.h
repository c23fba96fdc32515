#pragma once
// The one road to the printer: the device's spool buffer handed to the spooler, the command formatter with
// its number forms (decimal, 28.4 fixed point, the encoded numbers of "PE"), list writers, and the command
// writers that keep the HP-GL/2 state cached in the device record so that each command goes out only when
// the state changes.

#include <cstdint>

#include "device/pdev.h"

// Spool layer.
std::uint8_t* AllocateSpoolBuffer();
void FreeSpoolBuffer(PDEV* pdev);
int FlushSpoolBuffer(PDEV* pdev);  // 1 done, 0 failed
int WriteSpoolBytes(PDEV* pdev, const void* bytes, int length);  // bytes taken, or -1
int WriteSpoolText(PDEV* pdev, const char* text);
// Gives the device a spool writer thread, unless it has one; without one, overlapped writes are plain ones.
void StartSpoolWriter(PDEV* pdev);
// While one lives, full spool buffers go to the device's spool writer thread and the caller fills the next
// meanwhile; its end (and any flush) waits until they are written. A failed write fails the job when the
// caller learns of it (at a later full buffer, a flush, or the end), after the same bytes reached the job as
// in an in-order run.
class OverlappedSpoolWrites {
 public:
  explicit OverlappedSpoolWrites(PDEV* pdev);
  ~OverlappedSpoolWrites();
  OverlappedSpoolWrites(const OverlappedSpoolWrites&) = delete;
  OverlappedSpoolWrites& operator=(const OverlappedSpoolWrites&) = delete;

 private:
  PDEV* pdev_;
};

// Numbers. The buffers are zero-terminated; kNumberBufferSize holds any 32-bit value in any form.
inline constexpr int kNumberBufferSize = 16;
int EncodeUnsignedNumber(std::uint32_t value, char* buffer, char letter);
int EncodeSignedNumber(std::int32_t value, char* buffer, char letter);
int FormatFixedPoint(std::int32_t value, char* buffer);  // signed 24.8
int FormatDecimal(float value, char* buffer);
int WriteFixedPoint(PDEV* pdev, std::int32_t value);
int WriteDecimal(PDEV* pdev, float value);
float MmToPixels(float millimetres, std::uint32_t resolution);
float PixelsToMm(float pixels, std::uint32_t resolution);
bool FloatGreater(float a, float b);
bool FloatEqual(float a, float b);
// 28.4 fixed point to the nearest integer, halves upwards.
inline std::int32_t RoundFix4(std::int32_t v) { return ((v >> 3) + 1) >> 1; }

// Formatter and lists: bytes written, -1 on a spool failure, -2 on a bad placeholder.
// With a reference, points are written relative to it (in the points' own unit; 28.4 points are rounded one
// by one, so steps never drift), and it moves to the last point of every group; CurrentX/CurrentY end in
// device units at the reference, or at the last point without one.
int FormatCommand(PDEV* pdev, const char* format, ...);
int WritePointList(PDEV* pdev, const POINTL* points, const POINTL* offset, POINTL* reference, int count,
                   int group, char letter);
int WriteNumberList(PDEV* pdev, const std::int32_t* numbers, int count, char letter);

// Command writers. Colours arrive as blue, green, red bytes: blue in the low byte.
void BeginBezier(PDEV* pdev);
void BeginEncodedPolyline(PDEV* pdev);
void EndEncodedPolyline(PDEV* pdev);
void MoveEncodedRelative(PDEV* pdev, std::int32_t dx, std::int32_t dy);
void MoveToPoint(PDEV* pdev, const POINTL& point);
void WriteAnchorCorner(PDEV* pdev);
void WritePenCount(PDEV* pdev, int pens);
void WritePenColour(PDEV* pdev, std::uint32_t bgr_colour, int pen);
void WriteRasterWidth(PDEV* pdev, int pixels);
void BeginRasterGraphics(PDEV* pdev, int rows);
void EndRasterGraphics(PDEV* pdev);
void EnterPclMode(PDEV* pdev);
void EnterHpglMode(PDEV* pdev);
void WriteImageConfig(PDEV* pdev, int kind, int bits);
void WritePaletteEntry(PDEV* pdev, int kind, std::uint32_t bgr_colour, int index);
void WriteRelativeMove(PDEV* pdev, int kind, std::int32_t distance);  // kind 1 rows, 0 pixels
void ResetInputWindow(PDEV* pdev);
void SetInputWindow(PDEV* pdev, const RECTL& rectangle);
void SetSourceOpaque(PDEV* pdev);
void SetSourceTransparent(PDEV* pdev);
void SetPixelPlacement(PDEV* pdev, std::uint32_t mode);  // 0x1 asks for "PP1", 0x80 forces the command
void WriteMergeControl(PDEV* pdev, std::uint32_t rop);
void SelectFillType(PDEV* pdev, int index, int parameter);

// Rectangles of page and clip geometry.
int IntersectRectangles(RECTL* a, const RECTL* b);
int RotateRectangle(SIZEL* size, RECTL* rectangle, int kind);
