#include "settings/option_tables.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::int32_t kDefault = 9999;

// Rows whose icons are not given carry none.
constexpr OptionRow Plain(std::int32_t value, std::int32_t textId) { return {value, textId, kNone, kNone}; }

constexpr std::array kDuplexPortrait = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185}, {0, 6241, 197, 197}, {1, 6242, 350, 350}, {2, 6243, 351, 351}});
constexpr std::array kDuplexLandscape = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185}, {0, 6241, 197, 197}, {1, 6242, 353, 353}, {2, 6243, 352, 352}});
constexpr std::array kPrintContent = std::to_array<OptionRow>({
    {kDefault, 3004, 185, 185}, {0, 6101, 533, 532}, {1, 6102, 531, 530}, {2, 7300, 530, 530}, {3, 7301, 534, 534}});
constexpr std::array kMirror = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185}, {0, 3023, 529, 529}, {1, 3024, 206, 206}, {2, 3415, 560, 560}});
constexpr std::array kQuality = std::to_array<OptionRow>({
    {kDefault, 3004, 185, 185},
    {0, 7100, 524, 525},
    {1, 7101, 522, 523},
    {2, 7102, 215, 290},
    {3, 7103, 524, 525},
    {4, 7104, 522, 523},
    {5, 7105, 215, 290},
    {6, 7106, 3523, 3524},
    {7, 6558, 524, 525},
    {8, 6559, 524, 525},
    {9, 6560, 522, 523},
    {10, 6561, 522, 523},
    {11, 6562, 215, 290},
    {12, 6563, 215, 290},
});
constexpr std::array kRotation = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185},
    {0, 7400, 179, 179},
    {1, 7401, 555, 555},
    {2, 7402, 181, 181},
    {3, 7403, 554, 554},
    {4, 7404, 475, 475},
    {5, 7505, 476, 476},
    {8, 3021, 474, 474},
});
constexpr std::array kFoldOrientation = std::to_array<OptionRow>({
    {kDefault, 6251, 178, 178},
    {4, 7404, 475, 475},
    {5, 7505, 476, 476},
    {6, 3021, 474, 474},
    {7, 3022, 210, 210},
    {8, 6241, 217, 217},
});
constexpr std::array kCutSize = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185}, {0, 3001, 479, 479}, {1, 3002, 477, 477}, {2, 3003, 478, 478}});
constexpr std::array kColour = std::to_array<OptionRow>({{0, 6080, 170, 170}, {1, 6081, 463, 463}, {2, 6082, 464, 464}});
constexpr std::array kResolution = std::to_array<OptionRow>({
    {kDefault, 7152, kNone, kNone},
    {200, 7156, 544, 544},
    {300, 7154, 550, 548},
    {400, 7153, 462, 461},
    {600, 7150, 551, 549},
    {360, 7157, 551, 549},
    {180, 7158, 550, 548},
    {720, 7159, 551, 549},
});
constexpr std::array kAlignment = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185},
    {0, 3005, 191, 191},
    {1, 3006, 559, 559},
    {2, 3007, 192, 192},
    {3, 3008, 186, 186},
    {4, 3009, 183, 183},
    {5, 3010, 558, 558},
    {6, 3011, 187, 187},
    {7, 3012, 200, 200},
    {8, 3013, 188, 188},
});
constexpr std::array kFinishers = std::to_array<OptionRow>({
    Plain(kDefault, 6251),
    Plain(1, 3167),
    Plain(2, 3152),
    Plain(3, 3232),
    Plain(4, 3288),
    Plain(6, 6297),
    Plain(5, 3153),
    Plain(7, 3217),
    Plain(8, 3218),
    Plain(9, 3336),
    Plain(10, 6326),
    Plain(11, 6327),
    Plain(12, 11001),
});
constexpr std::array kFoldMethod = std::to_array<OptionRow>({
    {kDefault, 6251, 185, 185}, Plain(0, 3175), Plain(1, 3176), Plain(2, 3177)});
constexpr std::array kFoldConfiguration = std::to_array<OptionRow>({{kDefault, 3004, 185, 185}, Plain(1, 6420)});
constexpr std::array kPageCorner = std::to_array<OptionRow>({
    {kDefault, 6666, 185, 185}, Plain(0, 6422), Plain(1, 3005), Plain(2, 3007), Plain(3, 3011), Plain(4, 3013)});
constexpr std::array kColourFeel = std::to_array<OptionRow>({
    Plain(kDefault, 6251),
    Plain(0, 10000),
    Plain(1, 10001),
    Plain(2, 10002),
    Plain(3, 10003),
    Plain(4, 10004),
    Plain(5, 10005),
    Plain(6, 10006),
});
// The models that simulate printers of other makers name them differently.
constexpr std::array kColourFeelOtherMakers = std::to_array<OptionRow>({
    Plain(kDefault, 6251),
    Plain(0, 10000),
    Plain(1, 10001),
    Plain(2, 10002),
    Plain(3, 10003),
    Plain(4, 10007),
    Plain(5, 10008),
    Plain(6, 10009),
});
constexpr std::array kRgbInput = std::to_array<OptionRow>({Plain(0, 10050), Plain(1, 10051)});
constexpr std::array kRenderingIntent =
    std::to_array<OptionRow>({Plain(0, 10100), Plain(1, 10101), Plain(2, 10102), Plain(3, 10103)});
constexpr std::array kPoster = std::to_array<OptionRow>({{kDefault, 6251, 185, 185}, {0, 3248, kNone, 534}, {1, 3249, kNone, 532}});
constexpr std::array kStampPosition =
    std::to_array<OptionRow>({{kDefault, 6251, 185, 185}, Plain(0, 7605), Plain(1, 7606), Plain(2, 7607)});
constexpr std::array kStampGrey = std::to_array<OptionRow>(
    {{kDefault, 6251, 185, 185}, Plain(0, 7659), Plain(1, 7660), Plain(2, 7661), Plain(3, 7662)});
constexpr std::array kStampFontSize = std::to_array<OptionRow>({{kDefault, 6251, 185, 185}, Plain(0, 7656), Plain(1, 7657)});
constexpr std::array kFoldOptions =
    std::to_array<OptionRow>({{kDefault, 6251, 193, 193}, Plain(0, 3160), Plain(1, 3159), Plain(2, 3162)});

bool SimulatesOtherMakers(std::int32_t modelCode) {
  return modelCode == 18 || modelCode == 26 || (modelCode >= 28 && modelCode <= 30);
}

constexpr std::array kMediaSourceNames = std::to_array<MediaNameRow>({
    {0, 7000},   {1, 7030},   {2, 7031},   {3, 7032},   {4, 7033},   {5, 7034},   {6, 7035},   {7, 7040},
    {8, 7041},   {9, 7042},   {10, 7551},  {11, 7552},  {12, 7553},  {13, 7554},  {14, 7555},  {15, 7556},
    {16, 7557},  {17, 7558},  {18, 7559},  {19, 7560},  {20, 7561},  {21, 7562},  {22, 7563},  {23, 7564},
    {24, 7565},  {73, 3342},  {25, 7566},  {26, 7567},  {30, 17007}, {27, 7568},  {28, 7569},  {31, 17000},
    {29, 7570},  {35, 17004}, {36, 17005}, {32, 17001}, {74, 3341},  {33, 17002}, {67, 3338},  {68, 3339},
    {34, 17003}, {37, 17006}, {69, 3340},  {38, 7596},  {39, 7576},  {40, 7577},  {41, 7578},  {42, 7579},
    {43, 7580},  {44, 7581},  {45, 7582},  {46, 7583},  {47, 7584},  {48, 7585},  {49, 7586},  {50, 7587},
    {51, 7588},  {52, 7589},  {53, 7590},  {54, 7591},  {55, 7592},  {56, 7593},  {57, 7594},  {59, 17507},
    {58, 7595},  {60, 17500}, {61, 17501}, {62, 17502}, {63, 17503}, {64, 17504}, {65, 17505}, {66, 17506},
});
static_assert(kMediaSourceNames.size() == 72);

constexpr std::array kModel22MediaTypes = std::to_array<MediaNameRow>({
    {23, 6320}, {17, 6321}, {26, 6322}, {24, 6323}, {18, 6324}, {19, 6325}, {20, 6328}, {21, 6329}, {22, 6330}, {25, 6331}});
static_assert(kModel22MediaTypes.size() == 10);

constexpr std::array kModel23MediaTypes = std::to_array<MediaNameRow>({
    {83, 7220},  {84, 7221},  {85, 7222},  {86, 7223},  {87, 7224},  {88, 7225},  {89, 7226},
    {90, 7228},  {91, 7227},  {92, 7229},  {93, 7230},  {94, 7231},  {95, 7232},  {96, 7233},
    {97, 7234},  {98, 7235},  {99, 7236},  {100, 7237}, {101, 7238}, {102, 7239}, {103, 7240},
    {104, 7241}, {105, 7242}, {106, 7243}, {107, 7244}, {108, 7245}, {109, 7246}, {110, 7247},
});
static_assert(kModel23MediaTypes.size() == 28);

// Values 135 to 155 with the texts 18067 to 18087.
constexpr auto kModel25MediaTypes = [] {
  std::array<MediaNameRow, 21> rows{};
  for (std::int32_t i = 0; i < 21; ++i) rows[static_cast<std::size_t>(i)] = {135 + i, 18067 + i};
  return rows;
}();

template <class Row>
const Row* FindRow(std::span<const Row> rows, std::int32_t value) {
  const auto found = std::find_if(rows.begin(), rows.end(), [value](const Row& row) { return row.value == value; });
  return found != rows.end() ? &*found : nullptr;
}

}  // namespace

std::span<const OptionRow> OptionTableFor(std::int32_t control, std::int32_t modelCode, bool landscape) {
  namespace c = option_control;
  switch (control) {
    case c::kDuplex:
      return landscape ? std::span<const OptionRow>(kDuplexLandscape) : std::span<const OptionRow>(kDuplexPortrait);
    case c::kPrintContent:
      return kPrintContent;
    case c::kMirror:
      return kMirror;
    case c::kQuality:
      return kQuality;
    case c::kRotation:
      return kRotation;
    case c::kFoldOrientation:
      return kFoldOrientation;
    case c::kCutSize:
      return kCutSize;
    case c::kColour:
      return kColour;
    case c::kResolution:
    case c::kResolutionAlt:
      return kResolution;
    case c::kAlignment:
      return kAlignment;
    case c::kFinisher:
    case c::kFinisherFoldConfiguration:
    case c::kFinisherAlt:
      return kFinishers;
    case c::kFoldMethod:
      return kFoldMethod;
    case c::kFoldConfiguration:
      return kFoldConfiguration;
    case c::kPageCorner:
    case c::kPageCornerAlt:
      return kPageCorner;
    case c::kColourFeel:
      return SimulatesOtherMakers(modelCode) ? std::span<const OptionRow>(kColourFeelOtherMakers)
                                             : std::span<const OptionRow>(kColourFeel);
    case c::kRgbInput:
      return kRgbInput;
    case c::kRenderingIntent:
      return kRenderingIntent;
    case c::kPoster:
      return kPoster;
    case c::kStampPosition:
      return kStampPosition;
    case c::kStampGrey:
      return kStampGrey;
    case c::kStampFontSize:
      return kStampFontSize;
    case c::kFoldOptions:
      return kFoldOptions;
    default:
      return {};
  }
}

const OptionRow* FindOptionRow(std::span<const OptionRow> rows, std::int32_t value) { return FindRow(rows, value); }

const MediaNameRow* FindMediaNameRow(std::span<const MediaNameRow> rows, std::int32_t value) {
  return FindRow(rows, value);
}

std::span<const MediaNameRow> MediaSourceNameTable() { return kMediaSourceNames; }
std::span<const MediaNameRow> MediaTypesOfModel22() { return kModel22MediaTypes; }
std::span<const MediaNameRow> MediaTypesOfModel23() { return kModel23MediaTypes; }
std::span<const MediaNameRow> MediaTypesOfModel25() { return kModel25MediaTypes; }
