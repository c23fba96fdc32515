#pragma once
// The driver's DEVMODE: the public DEVMODEW followed by the private part that carries every job setting.
// It is a persistent byte image (printer data, profile files, spooler storage, the graphics DLL's copy),
// so every field sits at a fixed offset; integers are little-endian, texts UTF-16 and NUL-terminated.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/coloradjustment.h"
#include "base/devmode.h"

// Sizes of the record and of its stored form (the first 3416 bytes).
inline constexpr std::uint16_t kPublicDevModeSize = 220;
inline constexpr std::uint16_t kPrivateDevModeSize = 3780;  // dmDriverExtra
inline constexpr std::size_t kDriverDevModeSize = 4000;
inline constexpr std::size_t kStoredDevModeSize = 3416;
inline constexpr std::uint16_t kStoredPrivateSize = 3196;  // UseDevModeSize of a full private part

// Marks of a private part: "MDEP" read as a little-endian word, and its layout version.
inline constexpr std::uint32_t kDevModeSignature = 0x5045444Du;
inline constexpr std::uint32_t kDevModePrivateVersion = 4096;
inline constexpr std::uint16_t kDriverVersion = 0x400;

// An integer setting of 9999 is not set: the printer decides.
inline constexpr std::int32_t kNotSet = 9999;

struct DriverDevMode {
  DEVMODEW dmPublic;

  std::uint32_t Signature;       // "MDEP": marks the private part
  std::uint32_t PrivateVersion;  // layout version of the private part
  std::uint32_t MergeFlags;      // bit 0: fill the outlines of non-stroke fonts
  std::int32_t TicketAv;
  std::int32_t OutputMode;   // 0 vector, 1 raster
  std::uint16_t Resolution;  // dpi; 9999 = derived from Quality
  std::int16_t Reserved242;
  std::int32_t Quality;
  std::int32_t PrintContent;
  std::uint32_t Reserved252;
  std::uint32_t Reserved256;
  std::int32_t MediaType;
  char16_t UserName[257];  // job parameter 1
  std::uint8_t Gap778[2];
  std::uint32_t UserIdNumber;
  std::uint32_t AccountIdNumber;
  std::int32_t AccountingChoice;  // job parameter 2
  std::int32_t CutMethod;
  std::int32_t CutLength;
  std::int32_t Alignment;
  std::int16_t HorizontalShift;  // the ten length settings from here to LPack are in the UnitsMM display unit
  std::int16_t VerticalShift;
  std::int16_t PendingEdgeLead;
  std::int16_t PendingEdgeTrail;
  std::int32_t Rotation;
  std::int32_t Mirror;
  std::uint16_t ScaleX;
  std::uint16_t ScaleY;
  std::int32_t ScaleMode;
  std::int32_t ScaleMedia;
  std::uint16_t UseDevModeSize;  // number of valid private bytes
  std::int16_t Reserved834;
  std::int16_t PaperNum;
  std::uint16_t PaperList;  // index in the paper-size list; dmPaperSize = PaperList + 258
  std::int16_t Reserved840;
  std::uint8_t Gap842[2];
  std::int32_t UseMargins;
  std::int32_t UnitsMM;
  std::int32_t PaperWidthUm;  // micrometres
  std::int32_t PaperLengthUm;
  std::int32_t HShiftAv;
  std::int32_t VShiftAv;
  std::int32_t LEdgeAv;
  std::int32_t TEdgeAv;
  std::int32_t KeepRatio;
  std::int32_t ShortFirst;
  std::int32_t Color;  // 0 colour, 1 grey, 2 and above black and white
  std::uint32_t Reserved888;
  std::int32_t Reserved892;
  std::uint16_t Copy;  // mirrors dmCopies
  std::uint8_t Gap898[2];
  std::int32_t ToInbox;  // send to the Parkbox
  COLORADJUSTMENT ColorAdjustment;
  std::int32_t FoldedAv;         // delivery flag, option 5
  std::int32_t DeliveryRequest;  // one-shot: 0xFFFF none, 0 neither, 1 CDTAv, 2 HVSAv
  std::int32_t IRTAv;            // delivery flag, option 1
  std::int32_t FoldMethod;
  std::int32_t PortraitFold;
  std::int32_t FoldOption;
  std::int32_t DeliveryOption;
  std::int32_t BindingEdge;
  std::int32_t BindingEdgeValue;
  std::int32_t FoldPackSize;
  std::int32_t WPack;
  std::int32_t LPack;
  std::int32_t TMar;  // margins in micrometres
  std::int32_t LMar;
  std::int32_t RMar;
  std::int32_t BMar;
  std::int32_t Iso;
  std::int32_t Ansi;
  std::int32_t Archi;
  std::int32_t Jis;
  std::uint32_t CaldraID;   // job parameter 7
  std::uint16_t NumJobs;    // accounting mode; job parameter 3
  char16_t AccountID[257];  // job parameter 6
  char16_t UserID[257];     // job parameter 5
  std::uint8_t Gap2042[6];
  std::int32_t InkedArea;
  std::int32_t PosterMode;
  std::int32_t BlankPtsAv;
  std::int32_t Stamping;
  std::int32_t StampPos;
  std::int32_t StampFont;
  std::int32_t StampGrey;
  std::uint16_t StampNum;
  std::uint8_t Gap2078[2];
  std::int32_t EdgeLeadVal;
  std::int32_t EdgeTrailVal;
  std::int32_t LanguageIndex;
  std::int32_t LowerResolution;
  std::int32_t CurPaperSource;  // 1-based media-source entry of the description, 0 none
  char16_t CurMediaName[48];    // first text of the selected media-source entry
  std::int32_t CurMediaKind;
  std::int32_t Banner;
  std::int32_t Reserved2204;
  std::uint8_t Gap2208[4];
  std::int32_t StrVerM;  // printer model code
  std::int32_t DuplexPos;
  std::int32_t ShowConflicts;
  std::int32_t CDTAv;  // delivery flag, option 2
  std::int32_t HVSAv;  // delivery flag, option 3
  std::int32_t Media;
  std::int32_t AccountingChoiceCopy;
  double DoubleScale;      // scale in percent
  std::int32_t JobValue4;  // job parameter 4
  std::int32_t ColorFeel;
  std::int32_t RGBInputData;
  std::int32_t RenderingIntent;
  std::int32_t ColFeelAv;
  std::int32_t LOTAv;          // delivery flag, option 4
  std::int32_t JobValue9;      // job parameter 9
  char16_t TruncDocName[256];  // job parameter 8
  char16_t ControllerVersion[32];
  std::uint8_t Gap2852[36];
  std::int32_t AutoShortEdgeFirstAv;
  std::int32_t MaxPlotWidth;
  std::int32_t Extra180;
  std::int32_t StampExist;
  char16_t CpszName[32];  // current paper size; width and length in micrometres
  std::int32_t CpszWidth;
  std::int32_t CpszLength;
  std::int32_t FinNon;  // delivery flag, option 6
  std::int32_t NoEricssonCompensation;
  std::int32_t NoShortEdgeFirstCompensation;
  std::int32_t Tdt;  // delivery flag, option 7
  std::int32_t Ext;  // delivery flag, option 8
  std::uint32_t Reserved2996;
  std::int32_t Back;  // delivery flag, option 9
  std::int32_t PageOrder;
  std::int32_t Japan;
  std::int32_t FinVal;
  std::int32_t FoldConf;
  std::int32_t PageCorn;
  std::int32_t FoldPref;
  std::int32_t FoldPos;
  std::int32_t FoldOrien;
  std::int32_t FoldPack;
  char16_t ParkName[21];  // Parkbox name, at most 20 characters
  std::uint8_t Gap3082[2];
  std::int32_t DirPrint;
  char16_t MediaDyn[128];  // media name reported by the printer
  std::int32_t PresBord;
  std::int32_t CpszType;
  std::int32_t LogUser;
  std::int32_t Lrt;  // delivery flag, option 12
  std::int16_t ScaleXPrec;
  std::int16_t ScaleYPrec;
  std::int32_t SupJFM;
  std::int32_t ThickLines;
  std::int32_t IsoA;
  std::int32_t IsoB;
  std::int32_t TonerSaving;       // 1 off, 2 on (model code 25)
  std::int32_t FoldProgramFlags;  // 0x1 fold program into the ticket, 0x4 fold action 9999 means 0
  std::int32_t VornFoldProgram_bUseDefault;
  std::int32_t VornFoldProgram_eFoldAction;
  std::int32_t VornFoldProgram_eFoldMethod;
  std::int32_t VornFoldProgram_bUseDefaultPacketSize;
  std::int32_t VornFoldProgram_iWidth;
  std::int32_t VornFoldProgram_iHeight;
  std::int32_t VornFoldProgram_iBindingStrip;
  std::uint8_t ZeroTail[584];  // never stored or compared; always zero
};

static_assert(offsetof(DriverDevMode, dmPublic) == 0);
static_assert(offsetof(DriverDevMode, Signature) == 220);
static_assert(offsetof(DriverDevMode, PrivateVersion) == 224);
static_assert(offsetof(DriverDevMode, MergeFlags) == 228);
static_assert(offsetof(DriverDevMode, TicketAv) == 232);
static_assert(offsetof(DriverDevMode, OutputMode) == 236);
static_assert(offsetof(DriverDevMode, Resolution) == 240);
static_assert(offsetof(DriverDevMode, Reserved242) == 242);
static_assert(offsetof(DriverDevMode, Quality) == 244);
static_assert(offsetof(DriverDevMode, PrintContent) == 248);
static_assert(offsetof(DriverDevMode, Reserved252) == 252);
static_assert(offsetof(DriverDevMode, Reserved256) == 256);
static_assert(offsetof(DriverDevMode, MediaType) == 260);
static_assert(offsetof(DriverDevMode, UserName) == 264);
static_assert(offsetof(DriverDevMode, Gap778) == 778);
static_assert(offsetof(DriverDevMode, UserIdNumber) == 780);
static_assert(offsetof(DriverDevMode, AccountIdNumber) == 784);
static_assert(offsetof(DriverDevMode, AccountingChoice) == 788);
static_assert(offsetof(DriverDevMode, CutMethod) == 792);
static_assert(offsetof(DriverDevMode, CutLength) == 796);
static_assert(offsetof(DriverDevMode, Alignment) == 800);
static_assert(offsetof(DriverDevMode, HorizontalShift) == 804);
static_assert(offsetof(DriverDevMode, VerticalShift) == 806);
static_assert(offsetof(DriverDevMode, PendingEdgeLead) == 808);
static_assert(offsetof(DriverDevMode, PendingEdgeTrail) == 810);
static_assert(offsetof(DriverDevMode, Rotation) == 812);
static_assert(offsetof(DriverDevMode, Mirror) == 816);
static_assert(offsetof(DriverDevMode, ScaleX) == 820);
static_assert(offsetof(DriverDevMode, ScaleY) == 822);
static_assert(offsetof(DriverDevMode, ScaleMode) == 824);
static_assert(offsetof(DriverDevMode, ScaleMedia) == 828);
static_assert(offsetof(DriverDevMode, UseDevModeSize) == 832);
static_assert(offsetof(DriverDevMode, Reserved834) == 834);
static_assert(offsetof(DriverDevMode, PaperNum) == 836);
static_assert(offsetof(DriverDevMode, PaperList) == 838);
static_assert(offsetof(DriverDevMode, Reserved840) == 840);
static_assert(offsetof(DriverDevMode, Gap842) == 842);
static_assert(offsetof(DriverDevMode, UseMargins) == 844);
static_assert(offsetof(DriverDevMode, UnitsMM) == 848);
static_assert(offsetof(DriverDevMode, PaperWidthUm) == 852);
static_assert(offsetof(DriverDevMode, PaperLengthUm) == 856);
static_assert(offsetof(DriverDevMode, HShiftAv) == 860);
static_assert(offsetof(DriverDevMode, VShiftAv) == 864);
static_assert(offsetof(DriverDevMode, LEdgeAv) == 868);
static_assert(offsetof(DriverDevMode, TEdgeAv) == 872);
static_assert(offsetof(DriverDevMode, KeepRatio) == 876);
static_assert(offsetof(DriverDevMode, ShortFirst) == 880);
static_assert(offsetof(DriverDevMode, Color) == 884);
static_assert(offsetof(DriverDevMode, Reserved888) == 888);
static_assert(offsetof(DriverDevMode, Reserved892) == 892);
static_assert(offsetof(DriverDevMode, Copy) == 896);
static_assert(offsetof(DriverDevMode, Gap898) == 898);
static_assert(offsetof(DriverDevMode, ToInbox) == 900);
static_assert(offsetof(DriverDevMode, ColorAdjustment) == 904);
static_assert(offsetof(DriverDevMode, FoldedAv) == 928);
static_assert(offsetof(DriverDevMode, DeliveryRequest) == 932);
static_assert(offsetof(DriverDevMode, IRTAv) == 936);
static_assert(offsetof(DriverDevMode, FoldMethod) == 940);
static_assert(offsetof(DriverDevMode, PortraitFold) == 944);
static_assert(offsetof(DriverDevMode, FoldOption) == 948);
static_assert(offsetof(DriverDevMode, DeliveryOption) == 952);
static_assert(offsetof(DriverDevMode, BindingEdge) == 956);
static_assert(offsetof(DriverDevMode, BindingEdgeValue) == 960);
static_assert(offsetof(DriverDevMode, FoldPackSize) == 964);
static_assert(offsetof(DriverDevMode, WPack) == 968);
static_assert(offsetof(DriverDevMode, LPack) == 972);
static_assert(offsetof(DriverDevMode, TMar) == 976);
static_assert(offsetof(DriverDevMode, LMar) == 980);
static_assert(offsetof(DriverDevMode, RMar) == 984);
static_assert(offsetof(DriverDevMode, BMar) == 988);
static_assert(offsetof(DriverDevMode, Iso) == 992);
static_assert(offsetof(DriverDevMode, Ansi) == 996);
static_assert(offsetof(DriverDevMode, Archi) == 1000);
static_assert(offsetof(DriverDevMode, Jis) == 1004);
static_assert(offsetof(DriverDevMode, CaldraID) == 1008);
static_assert(offsetof(DriverDevMode, NumJobs) == 1012);
static_assert(offsetof(DriverDevMode, AccountID) == 1014);
static_assert(offsetof(DriverDevMode, UserID) == 1528);
static_assert(offsetof(DriverDevMode, Gap2042) == 2042);
static_assert(offsetof(DriverDevMode, InkedArea) == 2048);
static_assert(offsetof(DriverDevMode, PosterMode) == 2052);
static_assert(offsetof(DriverDevMode, BlankPtsAv) == 2056);
static_assert(offsetof(DriverDevMode, Stamping) == 2060);
static_assert(offsetof(DriverDevMode, StampPos) == 2064);
static_assert(offsetof(DriverDevMode, StampFont) == 2068);
static_assert(offsetof(DriverDevMode, StampGrey) == 2072);
static_assert(offsetof(DriverDevMode, StampNum) == 2076);
static_assert(offsetof(DriverDevMode, Gap2078) == 2078);
static_assert(offsetof(DriverDevMode, EdgeLeadVal) == 2080);
static_assert(offsetof(DriverDevMode, EdgeTrailVal) == 2084);
static_assert(offsetof(DriverDevMode, LanguageIndex) == 2088);
static_assert(offsetof(DriverDevMode, LowerResolution) == 2092);
static_assert(offsetof(DriverDevMode, CurPaperSource) == 2096);
static_assert(offsetof(DriverDevMode, CurMediaName) == 2100);
static_assert(offsetof(DriverDevMode, CurMediaKind) == 2196);
static_assert(offsetof(DriverDevMode, Banner) == 2200);
static_assert(offsetof(DriverDevMode, Reserved2204) == 2204);
static_assert(offsetof(DriverDevMode, Gap2208) == 2208);
static_assert(offsetof(DriverDevMode, StrVerM) == 2212);
static_assert(offsetof(DriverDevMode, DuplexPos) == 2216);
static_assert(offsetof(DriverDevMode, ShowConflicts) == 2220);
static_assert(offsetof(DriverDevMode, CDTAv) == 2224);
static_assert(offsetof(DriverDevMode, HVSAv) == 2228);
static_assert(offsetof(DriverDevMode, Media) == 2232);
static_assert(offsetof(DriverDevMode, AccountingChoiceCopy) == 2236);
static_assert(offsetof(DriverDevMode, DoubleScale) == 2240);
static_assert(offsetof(DriverDevMode, JobValue4) == 2248);
static_assert(offsetof(DriverDevMode, ColorFeel) == 2252);
static_assert(offsetof(DriverDevMode, RGBInputData) == 2256);
static_assert(offsetof(DriverDevMode, RenderingIntent) == 2260);
static_assert(offsetof(DriverDevMode, ColFeelAv) == 2264);
static_assert(offsetof(DriverDevMode, LOTAv) == 2268);
static_assert(offsetof(DriverDevMode, JobValue9) == 2272);
static_assert(offsetof(DriverDevMode, TruncDocName) == 2276);
static_assert(offsetof(DriverDevMode, ControllerVersion) == 2788);
static_assert(offsetof(DriverDevMode, Gap2852) == 2852);
static_assert(offsetof(DriverDevMode, AutoShortEdgeFirstAv) == 2888);
static_assert(offsetof(DriverDevMode, MaxPlotWidth) == 2892);
static_assert(offsetof(DriverDevMode, Extra180) == 2896);
static_assert(offsetof(DriverDevMode, StampExist) == 2900);
static_assert(offsetof(DriverDevMode, CpszName) == 2904);
static_assert(offsetof(DriverDevMode, CpszWidth) == 2968);
static_assert(offsetof(DriverDevMode, CpszLength) == 2972);
static_assert(offsetof(DriverDevMode, FinNon) == 2976);
static_assert(offsetof(DriverDevMode, NoEricssonCompensation) == 2980);
static_assert(offsetof(DriverDevMode, NoShortEdgeFirstCompensation) == 2984);
static_assert(offsetof(DriverDevMode, Tdt) == 2988);
static_assert(offsetof(DriverDevMode, Ext) == 2992);
static_assert(offsetof(DriverDevMode, Reserved2996) == 2996);
static_assert(offsetof(DriverDevMode, Back) == 3000);
static_assert(offsetof(DriverDevMode, PageOrder) == 3004);
static_assert(offsetof(DriverDevMode, Japan) == 3008);
static_assert(offsetof(DriverDevMode, FinVal) == 3012);
static_assert(offsetof(DriverDevMode, FoldConf) == 3016);
static_assert(offsetof(DriverDevMode, PageCorn) == 3020);
static_assert(offsetof(DriverDevMode, FoldPref) == 3024);
static_assert(offsetof(DriverDevMode, FoldPos) == 3028);
static_assert(offsetof(DriverDevMode, FoldOrien) == 3032);
static_assert(offsetof(DriverDevMode, FoldPack) == 3036);
static_assert(offsetof(DriverDevMode, ParkName) == 3040);
static_assert(offsetof(DriverDevMode, Gap3082) == 3082);
static_assert(offsetof(DriverDevMode, DirPrint) == 3084);
static_assert(offsetof(DriverDevMode, MediaDyn) == 3088);
static_assert(offsetof(DriverDevMode, PresBord) == 3344);
static_assert(offsetof(DriverDevMode, CpszType) == 3348);
static_assert(offsetof(DriverDevMode, LogUser) == 3352);
static_assert(offsetof(DriverDevMode, Lrt) == 3356);
static_assert(offsetof(DriverDevMode, ScaleXPrec) == 3360);
static_assert(offsetof(DriverDevMode, ScaleYPrec) == 3362);
static_assert(offsetof(DriverDevMode, SupJFM) == 3364);
static_assert(offsetof(DriverDevMode, ThickLines) == 3368);
static_assert(offsetof(DriverDevMode, IsoA) == 3372);
static_assert(offsetof(DriverDevMode, IsoB) == 3376);
static_assert(offsetof(DriverDevMode, TonerSaving) == 3380);
static_assert(offsetof(DriverDevMode, FoldProgramFlags) == 3384);
static_assert(offsetof(DriverDevMode, VornFoldProgram_bUseDefault) == 3388);
static_assert(offsetof(DriverDevMode, VornFoldProgram_eFoldAction) == 3392);
static_assert(offsetof(DriverDevMode, VornFoldProgram_eFoldMethod) == 3396);
static_assert(offsetof(DriverDevMode, VornFoldProgram_bUseDefaultPacketSize) == 3400);
static_assert(offsetof(DriverDevMode, VornFoldProgram_iWidth) == 3404);
static_assert(offsetof(DriverDevMode, VornFoldProgram_iHeight) == 3408);
static_assert(offsetof(DriverDevMode, VornFoldProgram_iBindingStrip) == 3412);
static_assert(offsetof(DriverDevMode, ZeroTail) == 3416);
static_assert(sizeof(DriverDevMode) == kDriverDevModeSize);
static_assert(offsetof(DriverDevMode, ZeroTail) == kStoredDevModeSize);
static_assert(kPublicDevModeSize + kPrivateDevModeSize == kDriverDevModeSize);
static_assert(kPublicDevModeSize + kStoredPrivateSize == kStoredDevModeSize);

// Setting identifiers: the numbers that name single settings (and the text ids of their captions)
// in conflict records and job-information values.
namespace setting_id {
inline constexpr std::int32_t kCopies = 6182;
inline constexpr std::int32_t kCollate = 6183;
inline constexpr std::int32_t kMedia = 6184;
inline constexpr std::int32_t kDuplex = 6240;
inline constexpr std::int32_t kBanner = 6248;
inline constexpr std::int32_t kCuttingMethod = 3065;
inline constexpr std::int32_t kAlignment = 3067;
inline constexpr std::int32_t kLeadingStrip = 3070;
inline constexpr std::int32_t kTrailingStrip = 3071;
inline constexpr std::int32_t kRotation = 3080;
inline constexpr std::int32_t kScale = 6196;
inline constexpr std::int32_t kQuality = 6203;
inline constexpr std::int32_t kPrintContent = 9050;
inline constexpr std::int32_t kFolding = 6275;
inline constexpr std::int32_t kFoldMethod = 3170;
inline constexpr std::int32_t kBindingStrip = 3180;
inline constexpr std::int32_t kBindingStripAlt = 6277;
inline constexpr std::int32_t kFoldOptions = 3163;
inline constexpr std::int32_t kDelivery = 3164;
inline constexpr std::int32_t kFinishingOptions = 3171;
inline constexpr std::int32_t kFinishingOptionsAlt = 6276;
// Values that some of those settings take.
inline constexpr std::int32_t kFullFold = 3159;
inline constexpr std::int32_t kStacker = 3165;
inline constexpr std::int32_t kBelt1 = 3166;
inline constexpr std::int32_t kBelt2 = 3168;
}  // namespace setting_id

// Delivery option numbers, shared with the description's DefFinisher. 10 and 11 select no flag.
namespace delivery_option {
inline constexpr std::int32_t kIRT = 1;
inline constexpr std::int32_t kCDT = 2;
inline constexpr std::int32_t kHVS = 3;
inline constexpr std::int32_t kLOT = 4;
inline constexpr std::int32_t kFolded = 5;
inline constexpr std::int32_t kFinNon = 6;
inline constexpr std::int32_t kTdt = 7;
inline constexpr std::int32_t kExt = 8;
inline constexpr std::int32_t kBack = 9;
inline constexpr std::int32_t kLrt = 12;
}  // namespace delivery_option

// True when the DEVMODE carries this driver's private part: dmDriverExtra 3780, "MDEP" and version
// 4096. The private words are read only after dmDriverExtra says that they exist.
bool HasValidPrivatePart(const DEVMODEW& devMode);

// A paper code as applications hand it in: codes of 1025 and above carry the orientation too.
struct PaperCodeInput {
  std::int32_t paper;        // the paper code without its orientation bit
  std::int16_t orientation;  // DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, or 0 when the code carries none
};
PaperCodeInput DecodePaperCode(std::int32_t dmPaperSize);

// The number text of the media-source entry that dmDefaultSource names; 0 when it names none (256 and below).
std::int32_t MediaSourceNumber(std::int32_t dmDefaultSource);

// The delivery flag of an option number; nullptr for the numbers that select none.
std::int32_t* DeliveryFlag(DriverDevMode& devMode, std::int32_t option);
// Clears every delivery flag and sets the one of the option number (none for 10, 11 and unknown numbers).
void SelectDeliveryOption(DriverDevMode& devMode, std::int32_t option);

// True when the two records agree over their stored form (the first 3416 bytes).
bool SameStoredForm(const DriverDevMode& a, const DriverDevMode& b);

// Writes a text into a fixed text field: cut to the capacity less one, the rest of the field zeroed,
// so that the last character is always NUL.
template <std::size_t N>
void SetTextField(char16_t (&field)[N], std::u16string_view text) {
  static_assert(N > 0);
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : u'\0';
}
