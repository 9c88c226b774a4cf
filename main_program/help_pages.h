// The help text as data: the two page sets and the items of each page, in print order.
// Some items are shown only for the DPM and Weight Meter, or only for the Counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace morvane {

enum class HelpItemKind {
  Paragraph,   // TEXT$ for PrintWrapped(stay)
  Line,        // printed as it stands, line ended
  MarginLine,  // MARGIN$ + text, line ended
  OpenLine,    // printed as it stands, the cursor left after it
  EmptyLine,
};

// Which instruments see an item.
enum class HelpAudience { Every, DpmOrWeightMeter, Counter };

struct HelpItem {
  HelpItemKind kind;
  std::string_view text;
  int16_t stay = 0;
  HelpAudience audience = HelpAudience::Every;
};

struct HelpSet {
  std::string_view title;  // shown in every page header
  std::size_t labelGap;    // spaces between the title and "Page n", less the margin's length
  std::span<const std::span<const HelpItem>> pages;
};

const HelpSet& GeneralDescription();
const HelpSet& ProgramInstructions();

}  // namespace morvane
