// The output section's colour, quality and page handling lines: content, mirror, turning, scaling,
// alignment, margins, shifts, duplex, strips, cutting and the media.

#include <array>
#include <cstdio>
#include <initializer_list>

#include "ticket/ticket_context.h"

namespace {

struct ColourFeelLines {
  std::u16string_view simulation;
  std::u16string_view rgb_profile;
  std::u16string_view cmyk_profile;
  std::u16string_view intent;
};

// ColorFeel 0, 1 and 3 to 6; ColorFeel 2 follows the job's own RGB input and intent.
constexpr std::array<ColourFeelLines, 7> kColourFeels = {{
    {u"none", u"RGB profile none", u"CMYK profile none", {}},
    {u"none", u"RGB profile deviceRGB", u"CMYK profile deviceCMYK", u"saturation"},
    {},
    {u"mirel", u"RGB profile deviceRGB", u"CMYK profile deviceCMYK", u"saturation"},
    {u"simulation1", u"RGB profile sRGB", u"CMYK profile deviceCMYK", u"saturation"},
    {u"simulation1", u"RGB profile sRGB", u"CMYK profile deviceCMYK", u"perceptual"},
    {u"simulation1", u"RGB profile deviceRGB", u"CMYK profile deviceCMYK", u"saturation"},
}};

std::u16string_view PickWord(std::int32_t index, std::initializer_list<std::u16string_view> words) {
  if (index < 0 || static_cast<std::size_t>(index) >= words.size()) return {};
  return words.begin()[index];
}

void AddColourFeel(TicketBuilder& ticket, const DriverDevMode& dm) {
  if (dm.ColorFeel < 0 || static_cast<std::size_t>(dm.ColorFeel) >= kColourFeels.size()) return;
  ColourFeelLines lines = kColourFeels[static_cast<std::size_t>(dm.ColorFeel)];
  if (dm.ColorFeel == 2) {
    lines.simulation = u"none";
    lines.rgb_profile = PickWord(dm.RGBInputData, {u"RGB profile sRGB", u"RGB profile AdobeRGB"});
    if (!lines.rgb_profile.empty()) lines.cmyk_profile = u"CMYK profile none";
    lines.intent =
        PickWord(dm.RenderingIntent, {u"perceptual", u"saturation", u"abscolorimetric", u"relcolorimetric"});
  }
  ticket.Add(u"ColorSimulation", lines.simulation);
  if (!lines.rgb_profile.empty()) ticket.Add(u"ColorMode", lines.rgb_profile);
  if (!lines.cmyk_profile.empty()) ticket.Add(u"ColorMode", lines.cmyk_profile);
  if (!lines.intent.empty()) ticket.Add(u"ColorRenderingIntent", lines.intent);
}

void AddTurning(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  if (context.auto_layout) {
    ticket.Add(u"AdjustRotate", u"auto");
    return;
  }
  std::u16string_view rotate;
  bool adjust_off = true;
  switch (dm.Rotation) {
    case 0: rotate = u"0"; break;
    case 1: rotate = u"90"; break;
    case 2: rotate = u"180"; break;
    case 3: rotate = u"270"; break;
    case 4: ticket.Add(u"AdjustRotate", u"mediasaving"); return;
    case 5: ticket.Add(u"AdjustRotate", u"productive"); return;
    case 6: rotate = u"portrait"; break;
    case 7: rotate = u"landscape"; adjust_off = false; break;
    case 8: if (dm.NoShortEdgeFirstCompensation != 1) rotate = u"0"; break;
    case kNotSet:
      if (context.fixed_turn && !context.IsModel(28, 30)) {
        ticket.Add(u"AdjustRotate", u"off");
      } else if (dm.FoldedAv != 0) {
        ticket.Add(u"AdjustRotate", u"auto");
      }
      return;
    default: return;
  }
  if (!rotate.empty()) ticket.Add(u"Rotate", rotate);
  if (adjust_off && context.fixed_turn) ticket.Add(u"AdjustRotate", u"off");
}

// A scale factor with its tenths: integer digits, a point and one digit.
void AppendScaleWithTenths(char* text, std::size_t size, std::int32_t scale, std::int32_t tenths) {
  const std::int32_t value = scale * 10 + tenths;
  const std::int32_t magnitude = value < 0 ? -value : value;
  std::snprintf(text, size, "%s%d.%d", value < 0 ? "-" : "", magnitude / 10, magnitude % 10);
}

void AddScaling(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  if (dm.ScaleMode == 0) {
    if (dm.ScaleXPrec == 0 && dm.ScaleYPrec == 0) {
      ticket.Add(u"Zoom", DecimalText(dm.ScaleX) + u' ' + DecimalText(dm.ScaleY));
      return;
    }
    char x[16], y[16], both[40];
    AppendScaleWithTenths(x, sizeof x, dm.ScaleX, dm.ScaleXPrec);
    AppendScaleWithTenths(y, sizeof y, dm.ScaleY, dm.ScaleYPrec);
    std::snprintf(both, sizeof both, "%s %s", x, y);
    ticket.Add(u"Zoom", AnsiToWide(both));
  } else if (dm.ScaleMode == 1) {
    if (IsBackchannelModel(context.model)) {
      ticket.Add(u"AdjustZoom", u"tofit");
    } else if (context.paper <= 9 || context.paper == 38 || context.paper == kNotSet) {
      ticket.Add(u"Zoom", u"auto");
    } else if (context.paper <= 72) {
      ticket.Add(u"Zoom", std::u16string(u"to ") + std::u16string(*PaperSizeWord(context.paper)));
    }
  }
}

void AddAlignment(TicketBuilder& ticket, const TicketContext& context) {
  const std::int32_t alignment = context.auto_layout ? kNotSet : context.dm.Alignment;
  const std::u16string_view word =
      PickWord(alignment, {u"upperleft", u"top", u"upperright", u"left", u"center", u"right", u"lowerleft",
                           u"bottom", u"lowerright"});
  if (!word.empty()) {
    ticket.Add(u"AdjustShift", word);
  } else if (alignment == kNotSet && context.IsModel(28, 30) && context.dm.FoldedAv != 0) {
    ticket.Add(u"AdjustShift", u"auto");
  }
}

// A shift in the job's unit: signed millimetres, or inches from tenths ("-0.5" for -5).
std::u16string ShiftText(std::int16_t value, bool metric) {
  if (metric) return DecimalText(value);
  std::u16string text = (value < 0 && value > -10) ? std::u16string(u"-0") : DecimalText(value / 10);
  if (value % 10 != 0) text += u'.' + DecimalText(value < 0 ? -(value % 10) : value % 10);
  return text;
}

void AddShifts(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  if (dm.SupJFM != 0 && context.definition.BackchannelFlag != 0 && (!context.IsModel(28, 30) || dm.FoldedAv != 0)) {
    return;
  }
  if (dm.HShiftAv == 0 && dm.VShiftAv == 0) return;
  const std::u16string x = dm.HShiftAv != 0 ? ShiftText(dm.HorizontalShift, context.metric) : u"0";
  const std::u16string y = dm.VShiftAv != 0 ? ShiftText(dm.VerticalShift, context.metric) : u"0";
  ticket.Add(u"AdjustShift", x + u' ' + y + std::u16string(LengthUnitText(context.metric)));
}

void AddStrips(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  std::u16string value;
  if (dm.LEdgeAv != 0) {
    value = u"leading ";
    FormatTenths(value, dm.EdgeLeadVal, context.metric);
    value += LengthUnitText(context.metric);
    value += u' ';
  } else {
    value = u" ";
  }
  if (dm.TEdgeAv != 0) {
    value += u"trailing ";
    FormatTenths(value, dm.EdgeTrailVal, context.metric);
    value += LengthUnitText(context.metric);
  }
  if (value != u" ") ticket.Add(u"AddStrip", value);
}

void AddCutMethod(TicketBuilder& ticket, const TicketContext& context) {
  switch (context.dm.CutMethod) {
    case 0: ticket.Add(u"CutMethod", u"standard"); break;
    case 1: ticket.Add(u"CutMethod", u"synchro"); break;
    case 2: {
      std::u16string length;
      FormatTenths(length, context.dm.CutLength, context.metric);
      length += LengthUnitText(context.metric);
      ticket.Add(u"CutMethod", length);
      break;
    }
    default: break;
  }
}

void AddMedia(TicketBuilder& ticket, const TicketContext& context) {
  const std::uint32_t paper = context.paper;
  if (paper >= 1 && paper <= 6) {
    ticket.Add(u"MediaSource", u"roll " + DecimalText(paper));
  } else if (paper >= 7 && paper <= 9) {
    ticket.Add(u"MediaSource", u"tray " + DecimalText(paper - 6));
  } else if (paper == 38) {
    ticket.Add(u"MediaSource", u"manual");
  } else if (paper <= 69) {
    ticket.Add(u"MediaSource", u"auto");
  }
  if (const std::optional<std::u16string_view> size = PaperSizeWord(paper)) {
    ticket.Add(IsBackchannelModel(context.model) ? u"MediaSize width" : u"MediaSize", *size);
  }
  // The printer's catalogue or a profile file gave the name: it keeps to its line, and a name of line breaks
  // alone counts as none.
  const std::u16string reported = WithoutLineBreaks(FieldText(context.dm.MediaDyn));
  if (context.dm.MediaType == kNotSet && !reported.empty()) {
    ticket.Add(u"MediaType", reported);
  } else if (const std::optional<std::u16string_view> media = MediaTypeText(context.dm.MediaType, context.style)) {
    ticket.Add(u"MediaType", *media);
  }
}

}  // namespace

void AddColourAndQuality(TicketBuilder& ticket, const TicketContext& context) {
  if (!context.ticket_on || context.definition.TicketMajor != 2 || context.style != 1) return;
  const DriverDevMode& dm = context.dm;
  if (dm.dmPublic.dmColor == 2) {
    if (dm.ColFeelAv != 0 && dm.JobValue9 != 0) AddColourFeel(ticket, dm);
    ticket.Add(u"ColorMode", u"color");
  } else if (dm.dmPublic.dmColor == 1) {
    ticket.Add(u"ColorMode", u"monochrome");
  }
  if (const std::optional<std::u16string_view> quality = QualityWord(dm.Quality)) ticket.Add(u"Quality", *quality);
}

void AddPageHandling(TicketBuilder& ticket, const TicketContext& context) {
  if (!context.ticket_on) return;
  const DriverDevMode& dm = context.dm;
  const std::u16string_view content =
      PickWord(dm.PrintContent, {u"linestext", u"areaslines", u"standard", u"poster"});
  if (!content.empty()) ticket.Add(u"ContentType", content);
  if (context.model == 25) {
    if (dm.TonerSaving == 1) ticket.Add(u"QualityCorrection", u"tonersaving off");
    if (dm.TonerSaving == 2) ticket.Add(u"QualityCorrection", u"tonersaving on");
  }
  if (dm.Mirror == 0) ticket.Add(u"Mirror", u"off");
  if (dm.Mirror == 1) ticket.Add(u"Mirror", u"horizontal");
  AddTurning(ticket, context);
  AddScaling(ticket, context);
  AddAlignment(ticket, context);
  ticket.Add(u"Size", dm.InkedArea == 0 ? u"boundingbox" : u"auto");
  if (context.definition.PresentBorder != 2) {
    const bool no_margin = dm.PresBord != 0 || (dm.UseMargins == 1 && dm.InkedArea != 0);
    ticket.Add(u"IncludedMargins", DecimalText(no_margin ? 0 : context.definition.BackchannelValueA) + u" mm");
  }
  AddShifts(ticket, context);
  switch (dm.DuplexPos) {
    case 0: ticket.Add(u"Duplex", u"off"); break;
    case 1: ticket.Add(u"Duplex", u"on"); ticket.Add(u"TumbleDuplex", u"off"); break;
    case 2: ticket.Add(u"Duplex", u"on"); ticket.Add(u"TumbleDuplex", u"on"); break;
    default: break;
  }
  AddStrips(ticket, context);
  AddCutMethod(ticket, context);
  AddMedia(ticket, context);
}
