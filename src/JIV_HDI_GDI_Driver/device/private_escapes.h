#pragma once
// The printer driver's private escapes that the plot driver asks (numbers as the graphics DLL answers them).

namespace jiv_gdi {

inline constexpr int kEscapeQualityClass = 6000;   // out: 4 bytes, the raster quality class of the job
inline constexpr int kEscapeQualityTable = 6001;   // out: 4 bytes, 1 when the model defines image qualities
inline constexpr int kEscapeHostVersion = 6002;    // in: the host's version text (8-bit)
inline constexpr int kEscapeHostBuild = 6003;      // in: the host's build text (8-bit)
inline constexpr int kEscapeDriverFactors = 6004;  // out: 12 bytes, raster lower, raster upper, OLE
inline constexpr int kEscapeHostLevels = 6005;     // out: 4 bytes, 1 when the host's quality levels apply
inline constexpr int kEscapeDefaultLevels = 6006;  // out: 8 bytes, default raster and OLE levels
inline constexpr int kEscapeRasterLevel1 = 6007;   // to 6012, out: 8 bytes, raster lower and upper factor
inline constexpr int kEscapeOleLevel1 = 6013;      // to 6018, out: 4 bytes, OLE factor
inline constexpr int kEscapeRotationLimit = 6019;  // out: 8 bytes, limit and the two paper-id bits

}  // namespace jiv_gdi
