#include "settings/ui_def_record.h"

#include <algorithm>
#include <limits>

#include "settings/definition_keys.h"
#include "settings/xml_managment.h"

namespace {

// The key's value clamped to the range of the field it goes to (0 when the key is absent).
template <class Field>
Field ClampedValue(const CXMLManagment& reader, std::u16string_view key) {
  const std::int64_t value = reader.GetIntValue(key);
  const auto low = static_cast<std::int64_t>(std::numeric_limits<Field>::min());
  const auto high = static_cast<std::int64_t>(std::numeric_limits<Field>::max());
  return static_cast<Field>(std::clamp(value, low, high));
}

// For the four 32-bit words that carry only a byte's worth of value.
std::uint32_t ByteRangeValue(const CXMLManagment& reader, std::u16string_view key) {
  return ClampedValue<std::uint8_t>(reader, key);
}

// Bit sets keep every bit of the 32-bit value.
std::uint32_t BitSetValue(const CXMLManagment& reader, std::u16string_view key) {
  return static_cast<std::uint32_t>(reader.GetIntValue(key));
}

}  // namespace

void ReadUiDefRecord(UiDefRecord& record, std::u16string_view definitionText, HANDLE printer) {
  record.RecordSize = kUiDefRecordSize;
  const CXMLManagment reader(definitionText);
  record.DrVer = ClampedValue<std::uint16_t>(reader, u"DrVer");
  record.DefMask = reader.GetIntValue(u"DefMask");
  record.FWMax = ClampedValue<std::uint16_t>(reader, u"FWMax");
  record.FWMin = ClampedValue<std::uint16_t>(reader, u"FWMin");
  record.FWDef = ClampedValue<std::uint16_t>(reader, u"FWDef");
  record.FLMax = ClampedValue<std::uint16_t>(reader, u"FLMax");
  record.FLMin = ClampedValue<std::uint16_t>(reader, u"FLMin");
  record.FLDef = ClampedValue<std::uint16_t>(reader, u"FLDef");
  record.PaperDef = reader.GetIntValue(u"PaperDef");
  record.MarAvail = reader.GetIntValue(u"MarAvail");
  record.Iso = reader.GetIntValue(u"Iso");
  record.IsoA = reader.GetIntValue(u"IsoA");
  record.IsoB = reader.GetIntValue(u"IsoB");
  record.Ansi = reader.GetIntValue(u"Ansi");
  record.Archi = reader.GetIntValue(u"Archi");
  record.Jis = reader.GetIntValue(u"Jis");
  record.Japan = reader.GetIntValue(u"Japan");
  record.Media = reader.GetIntValue(u"Media");
  record.DefUnits = reader.GetIntValue(u"DefUnits");
  record.InkedArea = reader.GetIntValue(u"InkedArea");
  record.AdvAccAv = ClampedValue<std::uint16_t>(reader, u"AdvAccAv");
  record.MixData = reader.GetIntValue(u"MixData");
  record.BannerAv = reader.GetIntValue(u"BannerAv");
  record.StampAv = reader.GetIntValue(u"StampAv");
  record.DuplexAv = reader.GetIntValue(u"DuplexAv");
  record.CopMax = ClampedValue<std::uint16_t>(reader, u"CopMax");
  record.DuplexShow = reader.GetIntValue(u"DuplexShow");
  record.BannerShow = reader.GetIntValue(u"BannerShow");
  record.ProfilShow = reader.GetIntValue(u"ProfilShow");
  record.CaldraShow = reader.GetIntValue(u"CaldraShow");
  record.MotLang = ClampedValue<std::uint8_t>(reader, u"MotLang");
  record.MotPFlags = BitSetValue(reader, u"MotPFlags");
  record.MotMFlags = BitSetValue(reader, u"MotMFlags");
  record.MotHalfStr = ClampedValue<std::uint16_t>(reader, u"MotHalfStr");
  record.MotHalfMetStr = ClampedValue<std::uint16_t>(reader, u"MotHalfMetStr");
  record.MotTextStr = ClampedValue<std::uint8_t>(reader, u"MotTextStr");
  record.MotResStr = ClampedValue<std::uint8_t>(reader, u"MotResStr");
  record.MotScaleStr = ClampedValue<std::uint8_t>(reader, u"MotScaleStr");
  record.TickType = ClampedValue<std::uint8_t>(reader, u"TickType");
  record.MotTickMaj = ClampedValue<std::uint8_t>(reader, u"MotTickMaj");
  record.MotTickMin = ClampedValue<std::uint8_t>(reader, u"MotTickMin");
  record.MotMaxSubPol = ClampedValue<std::uint16_t>(reader, u"MotMaxSubPol");
  record.MotMaxPol = reader.GetIntValue(u"MotMaxPol");
  record.MotBmpScNum = reader.GetIntValue(u"MotBmpScNum");
  record.MotBmpScDen = ByteRangeValue(reader, u"MotBmpScDen");
  record.MotMaxQualNum = ClampedValue<std::uint16_t>(reader, u"MotMaxQualNum");
  record.SFisrst = ByteRangeValue(reader, u"SFisrst");
  record.MotRasterBuffer = ByteRangeValue(reader, u"MotRasterBuffer");
  record.MotMinPenWidth = ByteRangeValue(reader, u"MotMinPenWidth");
  record.JobInfInDM = reader.GetIntValue(u"JobInfInDM");
  record.ModelCode = ReadModelCode(printer);
  record.TMar = reader.GetIntValue(u"TMar");
  record.ParkSupp = reader.GetIntValue(u"ParkSupp");
  record.PresBord = reader.GetIntValue(u"PresBord");
  record.SupJFM = reader.GetIntValue(u"SupJFM");
}
