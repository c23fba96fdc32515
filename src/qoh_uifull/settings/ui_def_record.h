#pragma once
// The printer definition record: the compact summary of the definition file that the graphics DLL needs
// (paper limits, a few availability flags, the rendering parameters, the job-ticket kind and the model
// code). A 196-byte little-endian image stored byte for byte as printer data "CE266".

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/wintypes.h"

struct UiDefRecord {
  std::uint16_t RecordSize;  // always 196
  std::uint16_t DrVer;       // model code as the definition key gives it
  std::int32_t DefMask;
  std::uint16_t FWMax;
  std::uint16_t FWMin;
  std::uint16_t FWDef;
  std::uint16_t FLMax;
  std::uint16_t FLMin;
  std::uint16_t FLDef;
  std::int32_t PaperDef;
  std::int32_t MarAvail;
  std::int32_t Iso;
  std::int32_t IsoA;
  std::int32_t IsoB;
  std::int32_t Ansi;
  std::int32_t Archi;
  std::int32_t Jis;
  std::int32_t Japan;
  std::int32_t Media;
  std::int32_t DefUnits;
  std::int32_t InkedArea;
  std::uint16_t AdvAccAv;
  std::uint8_t Reserved70[2];  // never written: keeps what the caller's buffer held
  std::int32_t MixData;
  std::int32_t BannerAv;
  std::int32_t StampAv;
  std::int32_t DuplexAv;
  std::uint16_t CopMax;
  std::uint8_t Reserved90[2];
  std::int32_t DuplexShow;
  std::int32_t BannerShow;
  std::int32_t ProfilShow;
  std::int32_t CaldraShow;
  std::uint8_t MotLang;  // graphics language of the plotter output
  std::uint8_t Reserved109[3];
  std::uint32_t MotPFlags;  // plot capability bits
  std::uint32_t MotMFlags;  // model bits
  std::uint16_t MotHalfStr;
  std::uint16_t MotHalfMetStr;
  std::uint8_t MotTextStr;
  std::uint8_t MotResStr;  // 1 caps the graphics DLL at 300 dpi
  std::uint8_t MotScaleStr;
  std::uint8_t TickType;  // 0 older job header, 1 job ticket in 8-bit text, 2 job ticket in UTF-16
  std::uint8_t MotTickMaj;
  std::uint8_t MotTickMin;
  std::uint16_t MotMaxSubPol;
  std::int32_t MotMaxPol;
  std::int32_t MotBmpScNum;
  std::uint32_t MotBmpScDen;  // 0..255
  std::uint16_t MotMaxQualNum;
  std::uint8_t Reserved146[2];
  std::uint32_t SFisrst;          // 0..255
  std::uint32_t Reserved152;      // the graphics DLL copies it as its stamp-in-header word
  std::uint32_t MotRasterBuffer;  // band memory budget in megabytes, 0..255
  std::uint32_t MotMinPenWidth;   // 0..255
  std::int32_t JobInfInDM;
  std::int32_t ModelCode;  // stored description first, else the definition key, else 14
  std::int32_t TMar;
  std::int32_t ParkSupp;  // 0 none, 1 inbox by box name, 2 by user name
  std::int32_t PresBord;
  std::uint32_t Reserved184[2];  // the graphics DLL keeps backchannel values here
  std::int32_t SupJFM;
};

inline constexpr std::uint16_t kUiDefRecordSize = 196;

static_assert(offsetof(UiDefRecord, RecordSize) == 0);
static_assert(offsetof(UiDefRecord, DrVer) == 2);
static_assert(offsetof(UiDefRecord, DefMask) == 4);
static_assert(offsetof(UiDefRecord, FWMax) == 8);
static_assert(offsetof(UiDefRecord, FWMin) == 10);
static_assert(offsetof(UiDefRecord, FWDef) == 12);
static_assert(offsetof(UiDefRecord, FLMax) == 14);
static_assert(offsetof(UiDefRecord, FLMin) == 16);
static_assert(offsetof(UiDefRecord, FLDef) == 18);
static_assert(offsetof(UiDefRecord, PaperDef) == 20);
static_assert(offsetof(UiDefRecord, MarAvail) == 24);
static_assert(offsetof(UiDefRecord, Iso) == 28);
static_assert(offsetof(UiDefRecord, IsoA) == 32);
static_assert(offsetof(UiDefRecord, IsoB) == 36);
static_assert(offsetof(UiDefRecord, Ansi) == 40);
static_assert(offsetof(UiDefRecord, Archi) == 44);
static_assert(offsetof(UiDefRecord, Jis) == 48);
static_assert(offsetof(UiDefRecord, Japan) == 52);
static_assert(offsetof(UiDefRecord, Media) == 56);
static_assert(offsetof(UiDefRecord, DefUnits) == 60);
static_assert(offsetof(UiDefRecord, InkedArea) == 64);
static_assert(offsetof(UiDefRecord, AdvAccAv) == 68);
static_assert(offsetof(UiDefRecord, Reserved70) == 70);
static_assert(offsetof(UiDefRecord, MixData) == 72);
static_assert(offsetof(UiDefRecord, BannerAv) == 76);
static_assert(offsetof(UiDefRecord, StampAv) == 80);
static_assert(offsetof(UiDefRecord, DuplexAv) == 84);
static_assert(offsetof(UiDefRecord, CopMax) == 88);
static_assert(offsetof(UiDefRecord, Reserved90) == 90);
static_assert(offsetof(UiDefRecord, DuplexShow) == 92);
static_assert(offsetof(UiDefRecord, BannerShow) == 96);
static_assert(offsetof(UiDefRecord, ProfilShow) == 100);
static_assert(offsetof(UiDefRecord, CaldraShow) == 104);
static_assert(offsetof(UiDefRecord, MotLang) == 108);
static_assert(offsetof(UiDefRecord, Reserved109) == 109);
static_assert(offsetof(UiDefRecord, MotPFlags) == 112);
static_assert(offsetof(UiDefRecord, MotMFlags) == 116);
static_assert(offsetof(UiDefRecord, MotHalfStr) == 120);
static_assert(offsetof(UiDefRecord, MotHalfMetStr) == 122);
static_assert(offsetof(UiDefRecord, MotTextStr) == 124);
static_assert(offsetof(UiDefRecord, MotResStr) == 125);
static_assert(offsetof(UiDefRecord, MotScaleStr) == 126);
static_assert(offsetof(UiDefRecord, TickType) == 127);
static_assert(offsetof(UiDefRecord, MotTickMaj) == 128);
static_assert(offsetof(UiDefRecord, MotTickMin) == 129);
static_assert(offsetof(UiDefRecord, MotMaxSubPol) == 130);
static_assert(offsetof(UiDefRecord, MotMaxPol) == 132);
static_assert(offsetof(UiDefRecord, MotBmpScNum) == 136);
static_assert(offsetof(UiDefRecord, MotBmpScDen) == 140);
static_assert(offsetof(UiDefRecord, MotMaxQualNum) == 144);
static_assert(offsetof(UiDefRecord, Reserved146) == 146);
static_assert(offsetof(UiDefRecord, SFisrst) == 148);
static_assert(offsetof(UiDefRecord, Reserved152) == 152);
static_assert(offsetof(UiDefRecord, MotRasterBuffer) == 156);
static_assert(offsetof(UiDefRecord, MotMinPenWidth) == 160);
static_assert(offsetof(UiDefRecord, JobInfInDM) == 164);
static_assert(offsetof(UiDefRecord, ModelCode) == 168);
static_assert(offsetof(UiDefRecord, TMar) == 172);
static_assert(offsetof(UiDefRecord, ParkSupp) == 176);
static_assert(offsetof(UiDefRecord, PresBord) == 180);
static_assert(offsetof(UiDefRecord, Reserved184) == 184);
static_assert(offsetof(UiDefRecord, SupJFM) == 192);
static_assert(sizeof(UiDefRecord) == kUiDefRecordSize);

// Fills every keyed field of the record from the definition text and ModelCode from the printer's
// model code; the reserved bytes keep what the caller's buffer held. A value outside a field's range
// is clamped to that range.
void ReadUiDefRecord(UiDefRecord& record, std::u16string_view definitionText, HANDLE printer);
