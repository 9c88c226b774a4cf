// The prompt and screen routines: one key, the two key-press pauses, typed answers,
// the base-name prompt, the word-wrapping paragraph printer and the two screen modes.
#include "shared/prompts.h"

#include "console/console.h"

namespace morvane {

std::string UpperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

// Only the space character counts: a tab typed around a name is kept.
std::string WithoutSurroundingSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string GetKey(Run& run) {
  std::string key = run.con.waitKey();
  if (key.size() == 1) key = UpperCased(key);  // an extended key keeps its scan code as it is
  return key;
}

void HitAnyKey(Run& run) {
  run.con.newLine();
  run.con.printLine(MARGIN_S + "Hit any key to continue");
  run.S.KEY_S = GetKey(run);
}

void ContinueOrReturn(Run& run) {
  run.con.newLine();
  run.con.printLine(MARGIN_S + "Press 'R' to return to the menu, or any other key to continue");
  run.S.KEY_S = GetKey(run);
  if (run.S.KEY_S == "R") run.S.BASEFILE_S.clear();
}

std::string PromptInput(Run& run, std::string_view prompt) {
  run.con.print(prompt);
  return UpperCased(run.con.readLine(console::AnswerKind::Text));
}

std::string AskBaseName(Run& run, std::string_view prompt) {
  std::string answer;
  while (answer.empty()) {
    run.con.newLine();
    run.con.printLine(MARGIN_S + std::string(prompt));
    run.con.print(MARGIN_S + "  (or 'R' to return to the menu) > ");
    answer = WithoutSurroundingSpaces(run.con.readLine(console::AnswerKind::Text));
    if (answer.empty()) {
      run.con.beep();
      run.con.printLine(MARGIN_S + "***** No name entered *****");
    } else if (answer.find('.') != std::string::npos) {
      run.con.beep();
      run.con.printLine(MARGIN_S + "***** Do not enter extension *****");
      answer.clear();
    }
  }
  if (answer == "R" || answer == "r") return {};
  return answer;
}

std::string AskInputBaseName(Run& run) {
  return AskBaseName(run, "Enter the base file name of the input file (ommit the .raw extension)");
}

// Each line breaks after the last space at or before column W of the text, so a line holds at
// most W - 1 characters, the paragraph's last line at most W. A word too long for any line
// (only a typed name built into a paragraph can be one) is cut after W characters.
std::vector<std::string> WrappedLines(std::string_view TEXT_S, const std::string& margin) {
  const std::size_t W = 80 - 2 * margin.size();
  std::vector<std::string> lines;
  std::string T = WithoutSurroundingSpaces(TEXT_S);
  std::size_t P = 0;  // 1-based position of the last space found at or before W; 0 for none
  while (!T.empty()) {
    if (T.size() <= W) {
      lines.push_back(margin + T);
      T.clear();
      continue;
    }
    const std::size_t found = T.find(' ', P);  // the first space after position P
    const std::size_t B = found == std::string::npos ? 0 : found + 1;
    if (B != 0 && B <= W) {
      P = B;
      continue;
    }
    std::size_t restStart;
    if (P == 0) {
      lines.push_back(margin + T.substr(0, W));
      restStart = W;
    } else {
      lines.push_back(margin + T.substr(0, P - 1));
      restStart = P;
    }
    const std::size_t next = T.find_first_not_of(' ', restStart);
    T = next == std::string::npos ? std::string() : T.substr(next);
    P = 0;
  }
  return lines;
}

void PrintWrapped(Run& run, int16_t STAY) {
  for (const std::string& line : WrappedLines(run.S.TEXT_S, MARGIN_S)) {
    run.con.newLine();
    run.con.print(line);
  }
  if (STAY == 0) run.con.newLine();
}

void PrintMarginLine(Run& run, std::string_view text) {
  run.con.print(MARGIN_S);
  run.con.printLine(text);
}

void SetTextScreen(Run& run) {
  run.con.setScreenMode(console::ScreenMode::Text);
  run.con.setPalette(BGC, 255, 255, 255);
  run.con.setColors(FGC, BGC);
  run.con.clearScreen();
  run.con.setFunctionKeyLine(false);
}

void SetGraphicsScreen(Run& run) { run.con.setScreenMode(console::ScreenMode::Graphics); }

}  // namespace morvane
