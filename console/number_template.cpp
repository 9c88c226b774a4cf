// Number templates: a template is split into fields and the literal text between them, and
// values fill the fields in turn, the template starting again while values remain.
#include <cmath>
#include <string>
#include <vector>

#include "console/exact_decimal.h"
#include "console/numbers.h"

namespace console {
namespace {

struct Field {
  bool isText = false;
  size_t textWidth = 0;          // text field: "\", the spaces, "\"
  size_t integerPositions = 0;   // number field: the "#" before the point
  bool hasPoint = false;
  size_t fractionPositions = 0;  // number field: the "#" after the point
};

struct Layout {
  std::vector<std::string> textBefore;  // the literal text before each field
  std::vector<Field> fields;
  std::string textAfter;  // after the last field
};

size_t CountHashes(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && text[at] == '#') ++at;
  return at - start;
}

// "#" starts a number field, and so does a point followed by "#"; a point elsewhere
// (the "." of "DK. OLD") is literal text.
Layout Parse(std::string_view tmpl) {
  Layout layout;
  std::string literal;
  size_t at = 0;
  while (at < tmpl.size()) {
    const char c = tmpl[at];
    const bool pointThenHash = c == '.' && at + 1 < tmpl.size() && tmpl[at + 1] == '#';
    if (c == '#' || pointThenHash) {
      Field field;
      field.integerPositions = CountHashes(tmpl, at);
      if (at < tmpl.size() && tmpl[at] == '.') {
        field.hasPoint = true;
        ++at;
        field.fractionPositions = CountHashes(tmpl, at);
      }
      layout.textBefore.push_back(std::move(literal));
      layout.fields.push_back(field);
      literal.clear();
      continue;
    }
    if (c == '\\') {
      const size_t close = tmpl.find_first_not_of(' ', at + 1);
      if (close != std::string_view::npos && tmpl[close] == '\\') {
        Field field;
        field.isText = true;
        field.textWidth = close - at + 1;
        layout.textBefore.push_back(std::move(literal));
        layout.fields.push_back(field);
        literal.clear();
        at = close + 1;
        continue;
      }
    }
    literal.push_back(c);
    ++at;
  }
  layout.textAfter = std::move(literal);
  return layout;
}

// A value that does not fit, or has no digits, is printed whole after "%".
std::string NonFiniteText(Extended value) {
  if (std::isnan(value)) return "%NAN";
  return value < 0 ? "%-INF" : "%INF";
}

std::string LayOutNumber(const Field& field, Extended value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // Digits of |value| rounded at the last fraction position by its first dropped digit.
  BigUnsigned scaled = ScaledMagnitude(value, static_cast<int>(field.fractionPositions) + 1);
  if (scaled.divideSmall(10) >= 5) scaled.addSmall(1);
  std::string digits = scaled.decimalText();
  if (digits.size() <= field.fractionPositions) {
    digits.insert(0, field.fractionPositions + 1 - digits.size(), '0');
  }
  const size_t integerDigits = digits.size() - field.fractionPositions;
  std::string whole = digits.substr(0, integerDigits);
  if (whole == "0") whole.clear();  // the zero before the point is placed below, if room

  std::string body = (value < 0 ? "-" : "") + whole;
  if (whole.empty() && body.size() < field.integerPositions) body += "0";
  const std::string fraction = field.hasPoint ? "." + digits.substr(integerDigits) : "";
  if (body.size() > field.integerPositions) return "%" + body + fraction;
  return std::string(field.integerPositions - body.size(), ' ') + body + fraction;
}

std::string LayOutText(const Field& field, std::string text) {
  text.resize(field.textWidth, ' ');
  return text;
}

// Each field takes the kind of value it is made for; a value of the other kind is
// converted (a text by the number it reads as, a number by its short number text).
std::string LayOutValue(const Field& field, const TemplateValue& value) {
  if (field.isText) {
    if (const auto* text = std::get_if<std::string>(&value)) return LayOutText(field, *text);
    return LayOutText(field, ShortText(static_cast<double>(std::get<Extended>(value))));
  }
  if (const auto* number = std::get_if<Extended>(&value)) return LayOutNumber(field, *number);
  return LayOutNumber(field, TextToNumber(std::get<std::string>(value)));
}

}  // namespace

std::string FormatTemplate(std::string_view tmpl, std::span<const TemplateValue> values) {
  const Layout layout = Parse(tmpl);
  std::string out;
  if (layout.fields.empty()) return layout.textAfter;  // nothing to fill: the text once
  size_t next = 0;
  for (;;) {
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      out += layout.textBefore[i];
      if (next == values.size()) return out;
      out += LayOutValue(layout.fields[i], values[next++]);
    }
    out += layout.textAfter;
    if (next == values.size()) return out;
  }
}

}  // namespace console
