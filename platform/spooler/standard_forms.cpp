#include "spooler/standard_forms.h"

namespace winplat::spooler {
namespace {

constexpr LONG inch_thousandths_mm(LONG hundredths_inch) { return hundredths_inch * 254; }

constexpr StandardForm kStandardForms[] = {
    // Office sizes
    {u"Letter", inch_thousandths_mm(850), inch_thousandths_mm(1100)},
    {u"Legal", inch_thousandths_mm(850), inch_thousandths_mm(1400)},
    {u"Executive", inch_thousandths_mm(725), inch_thousandths_mm(1050)},
    {u"Statement", inch_thousandths_mm(550), inch_thousandths_mm(850)},
    {u"Folio", inch_thousandths_mm(850), inch_thousandths_mm(1300)},
    {u"Tabloid", inch_thousandths_mm(1100), inch_thousandths_mm(1700)},
    {u"Ledger", inch_thousandths_mm(1700), inch_thousandths_mm(1100)},
    {u"11x17", inch_thousandths_mm(1100), inch_thousandths_mm(1700)},
    // ISO A series
    {u"A0", 841000, 1189000},
    {u"A1", 594000, 841000},
    {u"A2", 420000, 594000},
    {u"A3", 297000, 420000},
    {u"A4", 210000, 297000},
    {u"A5", 148000, 210000},
    // ISO B series and the Japanese B sizes
    {u"B0 (ISO)", 1000000, 1414000},
    {u"B1 (ISO)", 707000, 1000000},
    {u"B2 (ISO)", 500000, 707000},
    {u"B3 (ISO)", 353000, 500000},
    {u"B4 (ISO)", 250000, 353000},
    {u"B5 (ISO)", 176000, 250000},
    {u"B4 (JIS)", 257000, 364000},
    {u"B5 (JIS)", 182000, 257000},
    // ANSI engineering sheets
    {u"C size sheet", inch_thousandths_mm(1700), inch_thousandths_mm(2200)},
    {u"D size sheet", inch_thousandths_mm(2200), inch_thousandths_mm(3400)},
    {u"E size sheet", inch_thousandths_mm(3400), inch_thousandths_mm(4400)},
    // Architectural sheets
    {u"Arch A", inch_thousandths_mm(900), inch_thousandths_mm(1200)},
    {u"Arch B", inch_thousandths_mm(1200), inch_thousandths_mm(1800)},
    {u"Arch C", inch_thousandths_mm(1800), inch_thousandths_mm(2400)},
    {u"Arch D", inch_thousandths_mm(2400), inch_thousandths_mm(3600)},
    {u"Arch E", inch_thousandths_mm(3600), inch_thousandths_mm(4800)},
    {u"Arch E1", inch_thousandths_mm(3000), inch_thousandths_mm(4200)},
};

}  // namespace

std::span<const StandardForm> standard_forms() { return kStandardForms; }

}  // namespace winplat::spooler
