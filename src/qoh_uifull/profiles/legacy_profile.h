#pragma once
// Profiles of the previous driver generation: a 968-byte settings record carried over into the current
// DEVMODE. Some old values are indexes into lists of the old driver, translated through tables that
// depend on the printer model the record names.

#include <cstddef>
#include <cstdint>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

inline constexpr std::size_t kLegacyRecordSize = 968;

// The older settings record as the conversion reads it (little-endian; the gaps are not read).
struct LegacySettingsRecord {
  std::int32_t orientation;  // 0 landscape, else portrait
  std::uint16_t quality;
  std::uint16_t mirror;
  std::uint16_t alignment;
  std::uint16_t rotation;
  std::uint16_t cutMethod;
  std::uint8_t gap14[2];
  std::int32_t ticketAv;
  std::uint16_t collate;
  std::uint8_t gap22[2];
  std::uint16_t outputMode;
  std::uint16_t copies;
  std::uint16_t colorIndex;
  std::uint8_t gap30[2];
  std::int64_t paperSourceIndex;
  std::int64_t mediaIndex;
  std::uint16_t reserved840;
  std::uint16_t noMediaIndex;  // the media index that means "no media"
  std::uint8_t gap52[4];
  std::uint16_t resolution;
  std::uint16_t reserved242;
  std::uint16_t paperList;
  std::uint8_t gap62[2];
  std::int32_t paperWidthUm;
  std::int32_t paperLengthUm;
  std::uint16_t paperNum;
  std::uint8_t gap74[2];
  std::int32_t useMargins;
  std::int32_t unitsMM;
  std::uint16_t scaleX;
  std::uint16_t scaleY;
  std::uint16_t printContent;
  std::uint8_t gap90[2];
  std::int32_t hShiftAv;
  std::int32_t vShiftAv;
  std::int32_t lEdgeAv;
  std::int32_t tEdgeAv;
  std::uint16_t horizontalShift;
  std::uint16_t verticalShift;
  std::uint16_t edgeLeadVal;
  std::uint16_t edgeTrailVal;
  std::int32_t cutLength;
  std::int32_t accountIdNumber;
  std::int32_t userIdNumber;
  char16_t userName[257];
  std::uint16_t scaleMode;
  std::uint16_t scaleMedia;
  std::uint8_t gap646[2];
  std::int32_t keepRatio;
  std::int32_t shortFirst;
  std::uint16_t reserved892;
  std::uint8_t gap658[80];
  std::uint16_t layoutVersion;
  std::uint8_t gap740[6];
  std::uint16_t modelKind;  // chooses the conversion tables
  std::uint16_t accountingLevel;
  std::uint8_t gap750[2];
  std::int32_t accountingChoice;
  std::int32_t toInbox;
  std::uint8_t gap760[6];
  std::uint16_t redGamma;
  std::uint16_t greenGamma;
  std::uint16_t blueGamma;
  std::uint8_t gap772[4];
  std::uint16_t contrast;
  std::uint16_t brightness;
  std::uint16_t colorfulness;
  std::uint8_t gap782[2];
  std::int32_t tMar;
  std::int32_t lMar;
  std::int32_t rMar;
  std::int32_t bMar;
  std::int32_t foldedAv;
  std::int32_t cdtAv;
  std::int32_t hvsAv;
  std::int32_t irtAv;
  std::int32_t foldMethod;
  std::int32_t portraitFold;
  std::int32_t foldOption;
  std::int32_t deliveryOption;
  std::int32_t bindingEdge;
  std::int32_t bindingEdgeValue;
  std::int32_t foldPackSize;  // the oldest file layout keeps its model code in the first two bytes
  std::int32_t wPack;
  std::int32_t lPack;
  std::int32_t iso;
  std::int32_t ansi;
  std::int32_t archi;
  std::int32_t jis;
  std::uint8_t gap868[64];
  std::uint16_t numJobs;
  std::uint8_t gap934[2];
  std::int32_t inkedArea;
  std::uint8_t gap940[4];
  std::int32_t stamping;  // 1 on
  std::uint16_t stampPos;
  std::uint16_t stampFont;
  std::uint16_t stampGrey;
  std::uint16_t stampNum;
  std::uint8_t gap956[12];
};
static_assert(offsetof(LegacySettingsRecord, orientation) == 0);
static_assert(offsetof(LegacySettingsRecord, quality) == 4);
static_assert(offsetof(LegacySettingsRecord, mirror) == 6);
static_assert(offsetof(LegacySettingsRecord, alignment) == 8);
static_assert(offsetof(LegacySettingsRecord, rotation) == 10);
static_assert(offsetof(LegacySettingsRecord, cutMethod) == 12);
static_assert(offsetof(LegacySettingsRecord, ticketAv) == 16);
static_assert(offsetof(LegacySettingsRecord, collate) == 20);
static_assert(offsetof(LegacySettingsRecord, outputMode) == 24);
static_assert(offsetof(LegacySettingsRecord, copies) == 26);
static_assert(offsetof(LegacySettingsRecord, colorIndex) == 28);
static_assert(offsetof(LegacySettingsRecord, paperSourceIndex) == 32);
static_assert(offsetof(LegacySettingsRecord, mediaIndex) == 40);
static_assert(offsetof(LegacySettingsRecord, reserved840) == 48);
static_assert(offsetof(LegacySettingsRecord, noMediaIndex) == 50);
static_assert(offsetof(LegacySettingsRecord, resolution) == 56);
static_assert(offsetof(LegacySettingsRecord, reserved242) == 58);
static_assert(offsetof(LegacySettingsRecord, paperList) == 60);
static_assert(offsetof(LegacySettingsRecord, paperWidthUm) == 64);
static_assert(offsetof(LegacySettingsRecord, paperLengthUm) == 68);
static_assert(offsetof(LegacySettingsRecord, paperNum) == 72);
static_assert(offsetof(LegacySettingsRecord, useMargins) == 76);
static_assert(offsetof(LegacySettingsRecord, unitsMM) == 80);
static_assert(offsetof(LegacySettingsRecord, scaleX) == 84);
static_assert(offsetof(LegacySettingsRecord, scaleY) == 86);
static_assert(offsetof(LegacySettingsRecord, printContent) == 88);
static_assert(offsetof(LegacySettingsRecord, hShiftAv) == 92);
static_assert(offsetof(LegacySettingsRecord, vShiftAv) == 96);
static_assert(offsetof(LegacySettingsRecord, lEdgeAv) == 100);
static_assert(offsetof(LegacySettingsRecord, tEdgeAv) == 104);
static_assert(offsetof(LegacySettingsRecord, horizontalShift) == 108);
static_assert(offsetof(LegacySettingsRecord, verticalShift) == 110);
static_assert(offsetof(LegacySettingsRecord, edgeLeadVal) == 112);
static_assert(offsetof(LegacySettingsRecord, edgeTrailVal) == 114);
static_assert(offsetof(LegacySettingsRecord, cutLength) == 116);
static_assert(offsetof(LegacySettingsRecord, accountIdNumber) == 120);
static_assert(offsetof(LegacySettingsRecord, userIdNumber) == 124);
static_assert(offsetof(LegacySettingsRecord, userName) == 128);
static_assert(offsetof(LegacySettingsRecord, scaleMode) == 642);
static_assert(offsetof(LegacySettingsRecord, scaleMedia) == 644);
static_assert(offsetof(LegacySettingsRecord, keepRatio) == 648);
static_assert(offsetof(LegacySettingsRecord, shortFirst) == 652);
static_assert(offsetof(LegacySettingsRecord, reserved892) == 656);
static_assert(offsetof(LegacySettingsRecord, layoutVersion) == 738);
static_assert(offsetof(LegacySettingsRecord, modelKind) == 746);
static_assert(offsetof(LegacySettingsRecord, accountingLevel) == 748);
static_assert(offsetof(LegacySettingsRecord, accountingChoice) == 752);
static_assert(offsetof(LegacySettingsRecord, toInbox) == 756);
static_assert(offsetof(LegacySettingsRecord, redGamma) == 766);
static_assert(offsetof(LegacySettingsRecord, greenGamma) == 768);
static_assert(offsetof(LegacySettingsRecord, blueGamma) == 770);
static_assert(offsetof(LegacySettingsRecord, contrast) == 776);
static_assert(offsetof(LegacySettingsRecord, brightness) == 778);
static_assert(offsetof(LegacySettingsRecord, colorfulness) == 780);
static_assert(offsetof(LegacySettingsRecord, tMar) == 784);
static_assert(offsetof(LegacySettingsRecord, lMar) == 788);
static_assert(offsetof(LegacySettingsRecord, rMar) == 792);
static_assert(offsetof(LegacySettingsRecord, bMar) == 796);
static_assert(offsetof(LegacySettingsRecord, foldedAv) == 800);
static_assert(offsetof(LegacySettingsRecord, cdtAv) == 804);
static_assert(offsetof(LegacySettingsRecord, hvsAv) == 808);
static_assert(offsetof(LegacySettingsRecord, irtAv) == 812);
static_assert(offsetof(LegacySettingsRecord, foldMethod) == 816);
static_assert(offsetof(LegacySettingsRecord, portraitFold) == 820);
static_assert(offsetof(LegacySettingsRecord, foldOption) == 824);
static_assert(offsetof(LegacySettingsRecord, deliveryOption) == 828);
static_assert(offsetof(LegacySettingsRecord, bindingEdge) == 832);
static_assert(offsetof(LegacySettingsRecord, bindingEdgeValue) == 836);
static_assert(offsetof(LegacySettingsRecord, foldPackSize) == 840);
static_assert(offsetof(LegacySettingsRecord, wPack) == 844);
static_assert(offsetof(LegacySettingsRecord, lPack) == 848);
static_assert(offsetof(LegacySettingsRecord, iso) == 852);
static_assert(offsetof(LegacySettingsRecord, ansi) == 856);
static_assert(offsetof(LegacySettingsRecord, archi) == 860);
static_assert(offsetof(LegacySettingsRecord, jis) == 864);
static_assert(offsetof(LegacySettingsRecord, numJobs) == 932);
static_assert(offsetof(LegacySettingsRecord, inkedArea) == 936);
static_assert(offsetof(LegacySettingsRecord, stamping) == 944);
static_assert(offsetof(LegacySettingsRecord, stampPos) == 948);
static_assert(offsetof(LegacySettingsRecord, stampFont) == 950);
static_assert(offsetof(LegacySettingsRecord, stampGrey) == 952);
static_assert(offsetof(LegacySettingsRecord, stampNum) == 954);
static_assert(sizeof(LegacySettingsRecord) == kLegacyRecordSize);

// Translation tables of the old driver's list indexes; an index beyond the listed entries reads 0.
inline constexpr int kLegacyTableCapacity = 40;
struct LegacyConversionTables {
  std::int32_t quality[kLegacyTableCapacity];
  std::int32_t qualityBound;  // quality indexes at or above it mean "not set"
  std::int32_t mirrorBound;
  std::int32_t alignmentUnset;
  std::int32_t rotationUnset;
  std::int32_t cutMethodUnset;
  std::int32_t color[kLegacyTableCapacity];
  std::int32_t printContentUnset;
  std::int32_t printContent[kLegacyTableCapacity];
  std::int32_t paperSource[kLegacyTableCapacity];
  std::int32_t media[kLegacyTableCapacity];
};

// Clears the tables and fills them for the model kind's variant (1 or 8; 4; 5 or 6; 25; any other).
void BuildLegacyConversionTables(std::int32_t modelKind, LegacyConversionTables& tables);

// The paper-size list index an old index stands for: the old list had an entry at 25 that the current one lacks,
// read as the first entry.
std::uint16_t LegacyPaperList(std::uint16_t oldIndex);

// Overwrites the DEVMODE's settings that the old record knows, leaving every other field as it was. The
// description serves only its media list, to find the media source. Nothing happens for a null argument;
// a null description finds no media source.
void ConvertLegacyProfile(const void* record, DriverDevMode* devMode, const PrinterDescription* description);
