// The older job header: a short clear-text metafile whose application-data records carry the job's
// accounting, placement, folding, stamping and media-source settings, for models without the job ticket.

#include <initializer_list>
#include <new>

#include "base/strings.h"
#include "output/output_stream.h"
#include "ticket/job_header.h"
#include "ticket/rcf_text.h"
#include "ticket/ticket_texts.h"

namespace {

struct MetafileStart {
  std::int32_t model;
  const char* family;
  const char* description;
};

constexpr MetafileStart kMetafileStarts[] = {
    {9, "Jiv Lumo, Fyk", "Jiv RCF, Version=2.6, Type=Header, Unit=Metric"},
    {10, "Jiv Presk, Fyk", "Jiv RCF, Version=2.6, Type=Header, Unit=Metric"},
    {11, "Jiv Varne, Fyk", "Jiv RCF, Version=2.6, Type=Header, Unit=Metric"},
    {19, "Jiv Quillon, Fyk", "Jiv RCF, Version=2.5, Type=Header, Unit=Metric"},
    {20, "Jiv Quillon-II, Fyk", "Jiv RCF, Version=2.6, Type=Header, Unit=Metric"},
};

// Pairs of one record, joined by a comma and a blank.
class RecordPairs {
 public:
  void Add(std::string_view key, std::string_view value) {
    if (!text_.empty()) text_ += ", ";
    text_ += key;
    text_ += '=';
    text_ += value;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// An id of the job in the system ANSI code page; none when the conversion has no room.
bool AnsiIdText(std::u16string_view id, std::string& text) {
  text.clear();
  if (id.empty()) return true;
  const int wide_length = static_cast<int>(id.size());
  const int length = WideCharToMultiByte(CP_ACP, 0, id.data(), wide_length, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  text.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(CP_ACP, 0, id.data(), wide_length, text.data(), length, nullptr, nullptr);
  text = RcfValueText(text);
  return true;
}

bool IsModel(const DriverDevMode& dm, std::initializer_list<std::int32_t> models) {
  for (std::int32_t model : models) {
    if (dm.StrVerM == model) return true;
  }
  return false;
}

class RcfHeader {
 public:
  RcfHeader(const DriverDevMode& dm, const PlotterDefinition& definition)
      : dm_(dm),
        definition_(definition),
        metric_(dm.UnitsMM != 0),
        media_source_(LeadingNumber(FieldText(dm.CurMediaName))) {}

  std::string Build() {
    AddStart();
    AddAccountingAndCopies();
    AddPlacement();
    AddFolding();
    if (media_source_ != 38) {
      if (dm_.CutMethod == 0) Record(23, "CI=1");
      if (dm_.CutMethod == 1) Record(23, "CI=0");
    }
    if (definition_.StampInHeader != 0) AddStamping();
    AddMediaSource();
    Record(51, "OR=1, SP=1, PP=0");
    Record(59, "LG=2");
    text_ += "ENDMF;\n";
    return std::move(text_);
  }

 private:
  void Record(int number, std::string_view pairs) { text_ += RcfRecord(number, pairs); }

  void AddStart() {
    for (const MetafileStart& start : kMetafileStarts) {
      if (start.model != dm_.StrVerM) continue;
      text_ += std::string("BEGMF \"") + start.family + "\";\n";
      text_ += "MFVERSION 1;\n";
      text_ += std::string("MFDESC \"") + start.description + "\";\n";
    }
  }

  void AddAccountingAndCopies() {
    if (dm_.NumJobs == 0 && dm_.AccountingChoice != 0) {
      RecordPairs ids;
      std::string id;
      const std::u16string_view account = FieldText(dm_.AccountID);
      const std::u16string_view user = FieldText(dm_.UserID);
      if (account != u"0" && AnsiIdText(account, id)) ids.Add("AI", id);
      if (user != u"0" && AnsiIdText(user, id)) ids.Add("UI", id);
      Record(2, ids.text());
    }
    if (dm_.dmPublic.dmCopies > 0) Record(2, "CO=" + std::to_string(dm_.dmPublic.dmCopies));
  }

  void AddShift(std::int16_t shift, const char* negative_key, const char* positive_key) {
    RecordPairs pairs;
    pairs.Add(shift < 0 ? negative_key : positive_key, RcfLengthText(shift < 0 ? -shift : shift, metric_));
    Record(3, pairs.text());
  }

  void AddPlacement() {
    if (dm_.LEdgeAv != 0 || dm_.TEdgeAv != 0) {
      RecordPairs edges;
      if (dm_.LEdgeAv != 0) edges.Add("LA", RcfLengthText(dm_.EdgeLeadVal, metric_));
      if (dm_.TEdgeAv != 0) edges.Add("TA", RcfLengthText(dm_.EdgeTrailVal, metric_));
      Record(24, edges.text());
    }
    switch (dm_.Alignment) {
      case 0: Record(29, "LR=0, TB=0"); break;
      case 2: Record(29, "LR=1, TB=0"); break;
      case 4: Record(29, "LR=2, TB=2"); break;
      case 6: Record(29, "LR=0, TB=1"); break;
      case 8: Record(29, "LR=1, TB=1"); break;
      default: break;
    }
    if (dm_.Color != 2) {
      if (dm_.PosterMode == 0) Record(14, "PM=1");
      if (dm_.PosterMode == 1) Record(14, "PM=0");
    }
    if (dm_.Mirror == 0) Record(3, "MR=0");
    if (dm_.Mirror == 1) Record(3, "MR=1");
    switch (dm_.Rotation) {
      case 0: case 8: Record(3, "RO=0"); break;
      case 1: Record(3, "RO=90"); break;
      case 2: Record(3, "RO=180"); break;
      case 3: Record(3, "RO=270"); break;
      case 5: Record(3, "AR=2"); break;
      default: break;
    }
    if (dm_.HShiftAv != 0) AddShift(dm_.HorizontalShift, "SL", "SR");
    if (dm_.VShiftAv != 0) AddShift(dm_.VerticalShift, "SU", "SD");
    if (dm_.ScaleMode == 0) {
      RecordPairs scale;
      scale.Add("XS", RcfScaleText(dm_.ScaleX));
      scale.Add("YS", RcfScaleText(dm_.ScaleY));
      Record(3, scale.text());
    }
  }

  void AddFolding() {
    if (dm_.FoldedAv == 0) {
      if (!IsModel(dm_, {10, 11})) return;
      if (dm_.LOTAv != 0) {
        Record(22, "FO=0");
        Record(23, "OU=1");
      } else if (dm_.CDTAv != 0) {
        Record(22, "FO=0");
        Record(23, "OU=0");
      }
      return;
    }
    if (dm_.FoldMethod < 0 || dm_.FoldMethod > 2) return;
    Record(22, "ME=" + std::to_string(dm_.FoldMethod));
    Record(22, dm_.PortraitFold != 0 ? "FR=1" : "FR=0");
    if (dm_.FoldPackSize != 0) {
      RecordPairs packet;
      packet.Add("WI", RcfLengthText(dm_.WPack, metric_));
      packet.Add("LE", RcfLengthText(dm_.LPack, metric_));
      Record(22, packet.text());
    }
    if (dm_.BindingEdge == 1 && dm_.BindingEdgeValue != kNotSet) {
      Record(22, "BE=" + RcfLengthText(dm_.BindingEdgeValue, metric_));
    } else if (dm_.BindingEdge == 2) {
      Record(22, "BE=0");
    }
    switch (dm_.FoldOption) {
      case 4: Record(22, "FO=1"); break;
      case 5: Record(22, "FO=3"); break;
      case 6: Record(22, "FO=2"); break;
      case 7: Record(22, "FO=4"); break;
      default: break;
    }
    if (dm_.FoldOption != 5) {
      switch (dm_.DeliveryOption) {
        case 8: Record(23, "DE=0"); break;
        case 9: Record(23, "DE=1"); break;
        case 10: Record(23, "DE=2"); break;
        default: break;
      }
    }
  }

  void AddStamping() {
    if (dm_.Stamping == 0) Record(20, "SS=0");
    if (dm_.Stamping != 1) return;
    Record(20, "SS=1");
    if (dm_.StampNum >= 1 && dm_.StampNum <= 50) Record(20, "SN=" + std::to_string(dm_.StampNum));
    switch (dm_.StampPos) {
      case 0: Record(20, "PO=2"); break;
      case 1: Record(20, "PO=1"); break;
      case 2: Record(20, "PO=0"); break;
      default: break;
    }
    if (dm_.StampFont == 0) Record(20, "FS=0");
    if (dm_.StampFont == 1) Record(20, "FS=1");
    if (dm_.StampGrey >= 0 && dm_.StampGrey <= 3) Record(20, "GS=" + std::to_string(dm_.StampGrey));
  }

  // Media types 37 to 39 name the media of the bypass and the automatic feed.
  std::string_view MediaPair() const {
    switch (dm_.MediaType) {
      case 37: return ", ME=0";
      case 38: return ", ME=2";
      case 39: return ", ME=1";
      default: return "";
    }
  }

  void AddMediaSource() {
    const std::uint32_t n = media_source_;
    const bool roll_models = IsModel(dm_, {9, 19, 20});
    const bool feed_models = IsModel(dm_, {10, 11});
    if (n == 1 || n == 2) {
      if (roll_models) Record(21, "RS=0, BY=0, RN=" + std::to_string(n));
    } else if (n == 38) {
      Record(21, "BY=1" + std::string(feed_models ? MediaPair() : ""));
    } else if (n == 0 || (n >= 10 && n <= 66) || n == kNotSet) {
      if (roll_models) Record(21, "RS=1, BY=0");
      if (feed_models) Record(21, "AF=1, BY=0" + std::string(MediaPair()));
    }
  }

  const DriverDevMode& dm_;
  const PlotterDefinition& definition_;
  const bool metric_;
  const std::uint32_t media_source_;
  std::string text_;
};

}  // namespace

int WriteRcfHeader(PDEV* pdev) {
  if (!pdev || !pdev->Definition) return 0;
  try {
    const std::string header = RcfHeader(pdev->DevMode, *pdev->Definition).Build();
    WriteSpoolText(pdev, header.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
