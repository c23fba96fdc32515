/*
 * Fills the Basic page's printer information tree from a PrinterQueryState and keeps the tree's
 * image list, button icons and remembered expansion. CPrinterInfoTree::Build hands the tree
 * window, the sheet context and the query to a short-lived TreeBuilder. The builder inserts root
 * items in order: a state or host item, one item per roll, one per tray, and a toner item for
 * toner models. It returns the per-colour toner image indices, which Build keeps. Rebuild records
 * which root items were expanded (by their text), deletes every item, builds again and re-expands
 * the roots whose text matches. Image indices are positions in kBitmaps, so InitTreeImages must
 * load the list in that order for items to show the right pictures.
 */
#include "sheet/printer_info_tree.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/resources.h"
#include "entry/media_text_ids.h"
#include "settings/media_alias.h"
#include "settings/option_tables.h"
#include "sheet/basic_page_ids.h"
#include "sheet/basic_page_rules.h"
#include "sheet/dialog_texts.h"
#include "sheet/printer_info_tree_ids.h"
#include "translated_format.h"
#include "ui/commctrl.h"
#include "ui/commctrl_views.h"

namespace {

// The position in this array is the image index. The kTreeImage constants and FindImageIndex rely
// on it, and bitmaps_ in the class holds one CBitmap per entry, so the two sizes must stay equal.
constexpr std::array<std::int32_t, 29> kBitmaps = {
    IDB_TREE_BLANK,          IDB_TREE_ROLL,         IDB_TREE_ROLL_WARNING,    IDB_TREE_TRAY,
    IDB_TREE_TRAY_WARNING,   IDB_TREE_PRINTER_READY, IDB_TREE_PRINTER_OFFLINE, IDB_TREE_PRINTER_ERROR,
    IDB_TREE_WARNING,        IDB_TREE_ERROR,        IDB_TREE_DETAIL_KNOWN,    IDB_TREE_DETAIL_UNKNOWN,
    IDB_TREE_DETAIL_EMPTY,   IDB_TREE_PRINTER_REASONS, IDB_TREE_CYAN_FULL,    IDB_TREE_CYAN_LOW,
    IDB_TREE_CYAN_EMPTY,     IDB_TREE_YELLOW_FULL,  IDB_TREE_YELLOW_LOW,      IDB_TREE_YELLOW_EMPTY,
    IDB_TREE_BLACK_FULL,     IDB_TREE_BLACK_LOW,    IDB_TREE_BLACK_EMPTY,     IDB_TREE_MAGENTA_FULL,
    IDB_TREE_MAGENTA_LOW,    IDB_TREE_MAGENTA_EMPTY, IDB_TREE_TONER_FULL,     IDB_TREE_TONER_LOW,
    IDB_TREE_TONER_EMPTY,
};

// Images are 16 by 16; the list starts with room for none and grows by 10 images at a time.
constexpr int kImageSize = 16;
constexpr int kImageGrowth = 10;

// Texts of the tree.
constexpr std::int32_t kNoFeedDataText = 3185;
constexpr std::int32_t kNoStatusText = 3186;
constexpr std::int32_t kErrorText = 3187;
constexpr std::int32_t kOfflineText = 3188;
constexpr std::int32_t kReadyText = 3189;
constexpr std::int32_t kFirstReasonText = 3190;  // reason codes 1 to 5 in order
constexpr std::int32_t kUnknownText = 3149;
constexpr std::int32_t kPortraitText = 6192;
constexpr std::int32_t kLandscapeText = 6193;
constexpr std::int32_t kTonerLevelsText = 6476;
constexpr std::int32_t kTonerLowText = 6477;
constexpr std::int32_t kTonerEmptyText = 6478;
constexpr std::int32_t kMetresLeftText = 6602;
constexpr std::int32_t kFeetLeftText = 6603;
constexpr std::int32_t kUnknownLengthText = 6604;
constexpr std::int32_t kOnlineText = 7600;
constexpr std::int32_t kEmptyText = 7601;
constexpr std::int32_t kDisabledText = 7602;
constexpr std::int32_t kUnknownSizeText = 7603;
constexpr std::int32_t kUnknownTypeText = 7604;

// Printer states and feeder states and kinds as the query reports them.
constexpr std::int32_t kStateError = 1;
constexpr std::int32_t kStateReady = 2;
constexpr std::int32_t kStateOffline = 3;
constexpr std::int32_t kFeederLoaded = 1;
constexpr std::int32_t kFeederDisabled = 2;
constexpr std::int32_t kFeederEmpty = 3;
constexpr std::int32_t kRollFeeder = 1;
constexpr std::int32_t kPortrait = 1;
constexpr std::int32_t kLandscape = 2;

// Models that report remaining roll lengths, and those that report toner.
constexpr std::int32_t kRollLengthModel = 25;
bool ShowsToner(std::int32_t model) { return model == 18 || model == 26 || model == 28 || model == 29 || model == 30; }

// The first media-source code of the trays; rolls are numbered from 1.
constexpr std::int32_t kFirstTrayCode = 7;

// Levels from 5 to 100 count as normal, 1 to 4 as low, 0 as empty, and anything above 100 as
// unknown.
constexpr std::uint32_t kFullestToner = 100;
constexpr std::uint32_t kLowestNormalToner = 5;

struct TonerColour {
  std::int32_t full, low, empty, nameTextId;
};
// In the order the tree lists them: cyan, yellow, black, magenta.
constexpr std::array<TonerColour, 4> kTonerColours = {{
    {IDB_TREE_CYAN_FULL, IDB_TREE_CYAN_LOW, IDB_TREE_CYAN_EMPTY, 6472},
    {IDB_TREE_YELLOW_FULL, IDB_TREE_YELLOW_LOW, IDB_TREE_YELLOW_EMPTY, 6473},
    {IDB_TREE_BLACK_FULL, IDB_TREE_BLACK_LOW, IDB_TREE_BLACK_EMPTY, 6474},
    {IDB_TREE_MAGENTA_FULL, IDB_TREE_MAGENTA_LOW, IDB_TREE_MAGENTA_EMPTY, 6475},
}};

// The levels in the tree's colour order, read unsigned: negative levels are unknown too.
std::array<std::uint32_t, 4> TonerLevels(const PrinterStatusBlock& status) {
  // The cast puts a negative level above kFullestToner (-1 becomes 4294967295), so it takes the
  // unknown branch.
  return {static_cast<std::uint32_t>(status.inkCyan), static_cast<std::uint32_t>(status.inkYellow),
          static_cast<std::uint32_t>(status.inkBlack), static_cast<std::uint32_t>(status.inkMagenta)};
}

// ---- The tree control through its messages ----

HTREEITEM InsertItem(HWND tree, HTREEITEM parent, const CString& text, int image) {
  // The insert struct needs a writable pointer, so the text is copied to get a buffer. The control
  // keeps its own copy of the text, so the local can go out of scope after the send. A failed
  // insert returns a null handle, which callers pass on as a parent.
  CString copy(text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = copy.GetBuffer();
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::vector<HTREEITEM> RootItems(HWND tree) {
  std::vector<HTREEITEM> roots;
  // Walks the top-level items in tree order and stops when TVGN_NEXT answers null.
  for (HTREEITEM item = NextItem(tree, nullptr, TVGN_ROOT); item != nullptr; item = NextItem(tree, item, TVGN_NEXT)) {
    roots.push_back(item);
  }
  return roots;
}

void Expand(HWND tree, HTREEITEM item, UINT code) {
  SendMessageW(tree, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item));
}

// An item and, when it has children, its first child.
void ExpandWithFirstChild(HWND tree, HTREEITEM item) {
  Expand(tree, item, TVE_EXPAND);
  if (HTREEITEM child = NextItem(tree, item, TVGN_CHILD)) Expand(tree, child, TVE_EXPAND);
}

CString ItemText(HWND tree, HTREEITEM item, bool* expanded) {
  std::array<WCHAR, 260> text{};
  TVITEMW record{};
  record.mask = TVIF_TEXT | TVIF_STATE;
  record.hItem = item;
  record.stateMask = TVIS_EXPANDED;
  record.pszText = text.data();
  record.cchTextMax = static_cast<int>(text.size());
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record));
  // The last slot is forced to a terminator, so a text that fills all 260 slots still ends; longer
  // texts come back cut.
  text.back() = u'\0';
  if (expanded != nullptr) *expanded = (record.state & TVIS_EXPANDED) != 0;
  return CString(text.data());
}

HWND TreeOf(CWnd& page) {
  CWnd* tree = page.GetDlgItem(IDC_BASIC_TREE);
  return tree != nullptr ? tree->GetSafeHwnd() : nullptr;
}

// ---- The items ----

// Builds the items of one tree from the query state.
class TreeBuilder {
 public:
  // model_ is the description's DrVer. It decides whether remaining roll lengths (model 25) and
  // toner items are shown.
  TreeBuilder(HWND tree, PropertySheetContext& context, const PrinterQueryState& query)
      : tree_(tree), context_(context), query_(query), model_(context.description->DrVer) {}

  // Answers the toner images of the colours.
  std::array<int, 4> Build() {
    const PrinterStatusBlock& status = query_.printerStatus;
    const FeederEntry* entries = query_.feeders.feederEntries.get();
    // With neither feeder entries nor reasons, two fixed error lines stand for the whole tree, and
    // every toner image comes back as 0.
    if (entries == nullptr && ReasonCount() == 0) {
      InsertItem(tree_, TVI_ROOT, Text(kNoStatusText), kTreeImageErrorReason);
      InsertItem(tree_, TVI_ROOT, Text(kNoFeedDataText), kTreeImageErrorReason);
      return {};
    }
    // The plain host item is used only when there is a host name, no reasons and state 0. Every
    // other case gets the state item, whose text also carries the host name when there is one.
    if (query_.host.IsEmpty() || ReasonCount() != 0 || status.state != 0) {
      AddStateItem();
    } else {
      InsertItem(tree_, TVI_ROOT, query_.host, kTreeImageHost);
    }
    // Rolls come first in the feeder array, so tray j is entry rolls + j. Roll names use source
    // codes counted from 1 and tray names codes from 7: the third roll is code 3, the second tray
    // code 8.
    const std::int32_t rolls = std::max(query_.feeders.rolls, 0);
    for (std::int32_t i = 0; i < rolls; ++i) {
      const FeederEntry* roll = Entry(i);
      // A roll is drawn unusable when its entry is missing, when it is not loaded, or when a model
      // 25 printer reports less than 1 cm left.
      const bool unusable = roll == nullptr || roll->state != kFeederLoaded ||
                            (model_ == kRollLengthModel && roll->feedAttribute < 1);
      HTREEITEM item = InsertItem(tree_, TVI_ROOT, SourceName(i + 1), unusable ? kTreeImageRollUnusable : kTreeImageRoll);
      AddFeederDetails(item, roll, false);
    }
    for (std::int32_t j = 0; j < std::max(query_.feeders.trays, 0); ++j) {
      const FeederEntry* tray = Entry(rolls + j);
      // A tray is drawn unusable only when it is missing, disabled or empty; any other state
      // counts as usable.
      const bool unusable = tray == nullptr || tray->state == kFeederDisabled || tray->state == kFeederEmpty;
      HTREEITEM item = InsertItem(tree_, TVI_ROOT, SourceName(kFirstTrayCode + j),
                                  unusable ? kTreeImageTrayUnusable : kTreeImageTray);
      AddFeederDetails(item, tray, true);
    }
    // Models without toner get no toner item, and every colour image comes back as 0.
    if (!ShowsToner(model_)) return {};
    return AddTonerItems();
  }

 private:
  CString Text(std::int32_t id) const { return SheetText(context_, *context_.devMode, id); }

  std::int32_t ReasonCount() const {
    // Clamps the reported count into 0 to the array size, so a bad count never reads past reasons.
    return std::clamp(query_.printerStatus.reasonCount, 0, static_cast<std::int32_t>(std::size(query_.printerStatus.reasons)));
  }

  // Entry `index` of the feeder block; null outside it.
  const FeederEntry* Entry(std::int32_t index) const {
    const FeederEntry* entries = query_.feeders.feederEntries.get();
    // For example, a block that declares more rolls than it has entries answers null for the extra
    // rolls; their items then get no children.
    if (entries == nullptr || index < 0 || index >= query_.feeders.feederTotal) return nullptr;
    return &entries[index];
  }

  CString SourceName(std::int32_t code) const {
    // Linear search; a code that is not in the table gives an empty name.
    for (const MediaNameRow& row : MediaSourceNameTable()) {
      if (row.value == code) return Text(row.textId);
    }
    return {};
  }

  void AddStateItem() {
    const PrinterStatusBlock& status = query_.printerStatus;
    // A state other than 1, 2 or 3 keeps the no-status text and the unknown-detail image.
    std::int32_t textId = kNoStatusText;
    int image = kTreeImageDetailUnknown;
    if (status.state == kStateError) {
      textId = kErrorText;
      image = kTreeImageError;
    } else if (status.state == kStateReady) {
      textId = kReadyText;
      // Ready gets a separate image when the printer also gave reasons.
      image = ReasonCount() != 0 ? kTreeImageReadyWithReasons : kTreeImageReady;
    } else if (status.state == kStateOffline) {
      textId = kOfflineText;
      image = kTreeImageOffline;
    }
    const CString stateText = Text(textId);
    // With a host H and a ready printer the text reads "H : " followed by the ready text; without
    // a host it is the state text alone.
    HTREEITEM root =
        InsertItem(tree_, TVI_ROOT, query_.host.IsEmpty() ? stateText : query_.host + u" : " + stateText, image);
    // Reasons 2 and 3 (low toner, waiting for media) are warnings; the others stop the printer.
    for (std::int32_t i = 0; i < ReasonCount(); ++i) {
      const std::int32_t code = status.reasons[i].code;
      // Code c reads text kFirstReasonText + c - 1, so code 4 uses 3193; codes outside 1 to 5 have
      // no text and are skipped.
      if (code < 1 || code > 5) continue;
      const bool warning = code == 2 || code == 3;
      InsertItem(tree_, root, Text(kFirstReasonText + code - 1),
                 warning ? kTreeImageWarningReason : kTreeImageErrorReason);
    }
  }

  // The children, in order, are the state line, the size, the medium type and, for trays only, the
  // orientation.
  void AddFeederDetails(HTREEITEM parent, const FeederEntry* entry, bool tray) {
    if (entry == nullptr) return;
    AddStateLine(parent, *entry);
    const MediaEntry* media = entry->media.get();
    // The size line gets the unknown-detail image only when the lookup answers kUnknownSizeText.
    const UINT sizeId = GetMediaSizeTextId(media);
    InsertItem(tree_, parent, Text(static_cast<std::int32_t>(sizeId)),
               sizeId == kUnknownSizeText ? kTreeImageDetailUnknown : kTreeImageDetailKnown);
    CString typeText;
    // With MediaDyn 1, the alias the description holds for the reported type name is tried first.
    // An empty alias, or no media, falls back to the fixed type text.
    if (context_.description->MediaDyn == 1 && media != nullptr) {
      typeText = CString(FindMediaAlias(context_.description, media->mediaTypeName));
    }
    int typeImage = kTreeImageDetailKnown;
    if (typeText.IsEmpty()) {
      const UINT typeId = GetMediaTypeTextId(media, model_);
      typeText = Text(static_cast<std::int32_t>(typeId));
      if (typeId == kUnknownTypeText) typeImage = kTreeImageDetailUnknown;
    }
    InsertItem(tree_, parent, typeText, typeImage);
    if (!tray) return;
    const std::int32_t orientationId = entry->subKind == kPortrait    ? kPortraitText
                                       : entry->subKind == kLandscape ? kLandscapeText
                                                                      : kUnknownText;
    // The orientation line reuses the type line's image; a subKind other than 1 or 2 reads as
    // unknown.
    InsertItem(tree_, parent, Text(orientationId), typeImage);
  }

  void AddStateLine(HTREEITEM parent, const FeederEntry& entry) {
    switch (entry.state) {
      case kFeederLoaded:
        // Only roll feeders of model 25 show a length. feedAttribute holds centimetres: below 0 is
        // unknown, 0 is empty. Other loaded feeders read as online.
        if (model_ == kRollLengthModel && entry.kind == kRollFeeder) {
          if (entry.feedAttribute < 0) {
            InsertItem(tree_, parent, Text(kUnknownLengthText), kTreeImageDetailEmpty);
          } else if (entry.feedAttribute == 0) {
            InsertItem(tree_, parent, Text(kEmptyText), kTreeImageDetailEmpty);
          } else {
            InsertItem(tree_, parent, RemainingLengthText(entry.feedAttribute), kTreeImageDetailKnown);
          }
        } else {
          InsertItem(tree_, parent, Text(kOnlineText), kTreeImageDetailKnown);
        }
        return;
      case kFeederDisabled:
        InsertItem(tree_, parent, Text(kDisabledText), kTreeImageDetailEmpty);
        return;
      case kFeederEmpty:
        InsertItem(tree_, parent, Text(kEmptyText), kTreeImageDetailEmpty);
        return;
      // Any state other than loaded, disabled or empty gets the unknown-size text with the
      // unknown-detail image.
      default:
        InsertItem(tree_, parent, Text(kUnknownSizeText), kTreeImageDetailUnknown);
        return;
    }
  }

  CString RemainingLengthText(std::int32_t centimetres) const {
    // A non-zero UnitsMM picks metres, otherwise feet. For example, 250 cm reads as 3 metres (2.5
    // rounded up) or 9 feet (8.2 rounded up).
    const bool metres = context_.devMode->UnitsMM != 0;
    const CString text = Text(metres ? kMetresLeftText : kFeetLeftText);
    return CString(FormatTranslatedText(text.str(), {RoundedRemainingLength(centimetres, metres)}));
  }

  std::array<int, 4> AddTonerItems() {
    const TonerSummary summary = GetTonerSummary(query_.printerStatus);
    CString rootText = Text(kTonerLevelsText);
    // The summary text is added only when the summary has one, that is when some colour is low,
    // empty or unknown.
    if (summary.summaryTextId != 0) rootText += u"- " + Text(summary.summaryTextId);
    HTREEITEM root = InsertItem(tree_, TVI_ROOT, rootText, summary.summaryImage);
    const std::array<std::uint32_t, 4> levels = TonerLevels(query_.printerStatus);
    for (std::size_t i = 0; i < kTonerColours.size(); ++i) {
      const CString name = Text(kTonerColours[i].nameTextId);
      // A level above 100, negatives included, prints the unknown text; otherwise the number, as
      // in "42% - " followed by the colour name.
      CString text = levels[i] > kFullestToner ? Text(kUnknownText) + u" - " + name
                                               : CString(std::to_string(levels[i]).c_str()) + u"% - " + name;
      InsertItem(tree_, root, text, summary.colourImages[i]);
    }
    // Build keeps these per-colour images in tonerImages_.
    return summary.colourImages;
  }

  HWND tree_;
  PropertySheetContext& context_;
  const PrinterQueryState& query_;
  std::int32_t model_;
};

}  // namespace

std::span<const std::int32_t> PrinterInfoTreeBitmaps() { return kBitmaps; }

int FindImageIndex(std::int32_t bitmapId) {
  const auto found = std::find(kBitmaps.begin(), kBitmaps.end(), bitmapId);
  // An id that is not in the list gives 0, the first image.
  return found == kBitmaps.end() ? 0 : static_cast<int>(found - kBitmaps.begin());
}

TonerSummary GetTonerSummary(const PrinterStatusBlock& status) {
  // The summary starts at full. Empty outranks low, so the result does not depend on the order in
  // which colours are read.
  std::int32_t summary = IDB_TREE_TONER_FULL;
  bool unknown = false;
  TonerSummary result{};
  const std::array<std::uint32_t, 4> levels = TonerLevels(status);
  // For example, levels 50, 3, 0 and 80 give cyan full, yellow low, black empty and magenta full,
  // and a summary with the empty image and the empty-cartridge text.
  for (std::size_t i = 0; i < kTonerColours.size(); ++i) {
    const TonerColour& colour = kTonerColours[i];
    std::int32_t bitmap = colour.full;
    if (levels[i] == 0) {
      bitmap = colour.empty;
      summary = IDB_TREE_TONER_EMPTY;
    } else if (levels[i] < kLowestNormalToner) {
      bitmap = colour.low;
      if (summary != IDB_TREE_TONER_EMPTY) summary = IDB_TREE_TONER_LOW;
    } else if (levels[i] > kFullestToner) {
      bitmap = colour.low;
      unknown = true;
    }
    result.colourImages[i] = FindImageIndex(bitmap);
  }
  if (unknown) {
    summary = IDB_TREE_TONER_EMPTY;
    result.summaryTextId = kUnknownText;
  } else if (summary == IDB_TREE_TONER_LOW) {
    result.summaryTextId = kTonerLowText;
  } else if (summary == IDB_TREE_TONER_EMPTY) {
    result.summaryTextId = kTonerEmptyText;
  }
  result.summaryImage = FindImageIndex(summary);
  return result;
}

std::int32_t RoundedRemainingLength(std::int32_t centimetres, bool metres) {
  // One metre is 100 cm and one foot is 30.48 cm. The 0.0001 tolerance keeps a whole result from
  // being pushed up by floating-point error: 300 cm gives 3 metres, while 301 cm gives 3.01, which
  // rounds up to 4.
  const double length = static_cast<double>(centimetres) / (metres ? 100.0 : 30.48);
  const double whole = std::floor(length);
  return static_cast<std::int32_t>(whole) + (length - whole > 0.0001 ? 1 : 0);
}

void CPrinterInfoTree::InitTreeImages(CWnd& page, PropertySheetContext& context) {
  HWND tree = TreeOf(page);
  // The list is created only once. If creation fails, the method returns before the buttons get
  // their icons.
  if (images_.m_hImageList == nullptr && !images_.Create(kImageSize, kImageSize, ILC_COLOR16, 0, kImageGrowth)) return;
  // Images are added only while the list is empty, so repeated calls neither duplicate images nor
  // send the list again; the tree receives the list only during that first fill.
  if (images_.GetImageCount() == 0) {
    for (std::size_t i = 0; i < kBitmaps.size(); ++i) {
      CBitmap& bitmap = bitmaps_[i];
      bitmap.Attach(LoadBitmapW(context.moduleInstance, MAKEINTRESOURCEW(kBitmaps[i])));
      // A blank stands in for a missing picture, so that every later image keeps its index.
      if (bitmap.m_hObject == nullptr) bitmap.CreateBitmap(kImageSize, kImageSize, 1, 16, nullptr);
      // Black pixels become transparent.
      ImageList_AddMasked(images_, bitmap, RGB(0, 0, 0));
    }
    if (tree != nullptr) SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_.m_hImageList));
  }
  // Model kSecondIconSetModel picks the other icon pair. A button whose icon does not load keeps
  // whatever image it had.
  const bool secondSet = context.description->DrVer == kSecondIconSetModel;
  const std::pair<int, int> buttons[] = {
      {IDC_BASIC_COLLAPSE_ALL, secondSet ? IDI_TREE_COLLAPSE_SECOND_SET : IDI_TREE_COLLAPSE},
      {IDC_BASIC_EXPAND_ALL, secondSet ? IDI_TREE_EXPAND_SECOND_SET : IDI_TREE_EXPAND},
  };
  for (const auto& [control, icon] : buttons) {
    CWnd* button = page.GetDlgItem(control);
    HICON picture = LoadIconW(context.moduleInstance, MAKEINTRESOURCEW(icon));
    if (button != nullptr && picture != nullptr) {
      button->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(picture));
    }
  }
}

void CPrinterInfoTree::Build(CWnd& page, PropertySheetContext& context, const PrinterQueryState& query) {
  HWND tree = TreeOf(page);
  if (tree == nullptr) return;
  // The builder lives only for this call; its result replaces the toner images of the previous
  // build.
  tonerImages_ = TreeBuilder(tree, context, query).Build();
}

void CPrinterInfoTree::Rebuild(CWnd& page, PropertySheetContext& context, const PrinterQueryState& query) {
  HWND tree = TreeOf(page);
  if (tree == nullptr) return;
  // The texts must be read before the delete removes the items. Deleting TVI_ROOT empties the
  // tree, so Build starts from nothing.
  RememberTreeExpansion(tree);
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  Build(page, context, query);
  RestoreTreeExpansion(tree);
}

void CPrinterInfoTree::ExpandAll(CWnd& page) {
  HWND tree = TreeOf(page);
  if (tree == nullptr) return;
  // Only the first child of each root is expanded; deeper items keep their state.
  for (HTREEITEM root : RootItems(tree)) ExpandWithFirstChild(tree, root);
}

void CPrinterInfoTree::CollapseAll(CWnd& page) {
  HWND tree = TreeOf(page);
  if (tree == nullptr) return;
  // Only the roots collapse; their children keep their own expanded state for the next expand.
  for (HTREEITEM root : RootItems(tree)) Expand(tree, root, TVE_COLLAPSE);
}

void CPrinterInfoTree::RememberTreeExpansion(HWND tree) {
  remembered_.fill({});
  rememberedCount_ = 0;
  for (HTREEITEM root : RootItems(tree)) {
    // Only the first 30 roots are remembered; later ones come back collapsed.
    if (rememberedCount_ == kRememberedItems) break;
    RememberedItem& slot = remembered_[rememberedCount_++];
    slot.text = ItemText(tree, root, &slot.expanded);
  }
}

void CPrinterInfoTree::RestoreTreeExpansion(HWND tree) {
  const auto remembered = std::span(remembered_).first(rememberedCount_);
  for (HTREEITEM root : RootItems(tree)) {
    const CString text = ItemText(tree, root, nullptr);
    // Matching uses the whole text. A root that changes from "H : Ready" to "H : Offline" finds no
    // match and comes back collapsed. When texts repeat, the first remembered one decides.
    const auto slot = std::find_if(remembered.begin(), remembered.end(),
                                   [&text](const RememberedItem& item) { return item.text == text; });
    // Restoring also expands the first child, whatever state that child had before.
    if (slot != remembered.end() && slot->expanded) ExpandWithFirstChild(tree, root);
  }
}
