// Keys through the Console: the line editor's editing and answer rules, the key queue, waiting and
// polling, the end of a key script and the window's closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/key_queue.h"
#include "console/key_script.h"
#include "console/keys.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

TEST(ConsoleLineEditor, EditsAndTurnsTheTypedTextIntoTheAnswer) {
  struct Case {
    std::vector<std::string> script;
    AnswerKind kind;
    std::string answer;
    std::string echo;  // row 1 after the prompt "> "
    int beeps;         // one for every key refused
  };
  // Rows come back without trailing blanks, so " d " echoes as ">  d". A Tab pads to column 9:
  // after the prompt and "ab" fill columns 1 to 4 it adds four spaces, and on its own from column
  // 3 it adds six. In the last case Left, F1, Esc, PgUp and Del are refused, which gives five
  // beeps.
  const Case cases[] = {
      {{"hello"}, AnswerKind::Text, "hello", "> hello", 0},
      {{" d "}, AnswerKind::Text, " d ", ">  d", 0},
      {{""}, AnswerKind::Text, "", ">", 0},
      {{"a,b"}, AnswerKind::Text, "ab", "> ab", 1},            // a comma outside quotes is refused
      {{"4,0,5"}, AnswerKind::Text, "405", "> 405", 2},
      {{"a,b"}, AnswerKind::Raw, "a,b", "> a,b", 0},
      {{"\"a,b\" rest"}, AnswerKind::Text, "a,b", "> \"a,b\" rest", 0},  // up to the closing quote
      {{"\"a\",b"}, AnswerKind::Text, "a", "> \"a\"b", 1},  // after the closing quote it is refused
      {{"\"open,ended"}, AnswerKind::Text, "open,ended", "> \"open,ended", 0},
      {{"x\"y,z"}, AnswerKind::Text, "x\"y,z", "> x\"y,z", 0},  // inside quotes a comma is typed
      {{"{a}", "{b}", "{c}", "{BS}", "{d}", "{ENTER}"}, AnswerKind::Text, "abd", "> abd", 0},
      {{"{BS}", "{BS}", "ok"}, AnswerKind::Text, "ok", "> ok", 2},  // Backspace on nothing
      {{"{a}", "{b}", "{TAB}", "{c}", "{ENTER}"}, AnswerKind::Text, "ab    c", "> ab    c", 0},  // to column 9
      {{"{TAB}", "{ENTER}"}, AnswerKind::Raw, "      ", ">", 0},
      {{"{a}", "{LEFT}", "{F1}", "{ESC}", "{PGUP}", "{DEL}", "{b}", "{ENTER}"}, AnswerKind::Text, "ab", "> ab", 5},
  };
  for (const Case& c : cases) {
    HeadlessConsole h(c.script);
    h.con.print("> ");
    EXPECT_EQ(h.con.readLine(c.kind), c.answer) << c.script[0];
    EXPECT_EQ(h.row(1), c.echo) << c.script[0];
    // After Enter the cursor is at the start of row 2.
    EXPECT_EQ(std::make_pair(h.cursorRow(), h.cursorColumn()), std::make_pair(2, 1)) << c.script[0];
    EXPECT_EQ(h.beeps(), c.beeps) << c.script[0];
  }
}

TEST(ConsoleLineEditor, KeepsAtMost255CharactersAndWrapsTheEcho) {
  // Of 300 keys the first 255 are kept, and their echo fills rows 1 to 3 with 80 each and row 4
  // with 15.
  HeadlessConsole h({std::string(300, 'k')});
  EXPECT_EQ(h.con.readLine(AnswerKind::Raw), std::string(255, 'k'));
  EXPECT_EQ(h.row(1), std::string(80, 'k'));
  EXPECT_EQ(h.row(4), std::string(15, 'k'));
  EXPECT_EQ(h.beeps(), 300 - 255);  // every character past the 255th
}

// A Tab that finds the answer full types nothing and is refused; one that still fits a space is not.
TEST(ConsoleLineEditor, ATabIntoAFullAnswerIsRefused) {
  // With 254 typed, one of the Tab's spaces still fits, so the answer reaches 255 without a beep.
  // With 255 typed, the Tab beeps.
  for (const auto& [typed, beeps] : {std::pair{254, 0}, std::pair{255, 1}}) {
    std::vector<std::string> script(static_cast<std::size_t>(typed), "{k}");
    script.insert(script.end(), {"{TAB}", "{ENTER}"});
    HeadlessConsole h(script);
    EXPECT_EQ(h.con.readLine(AnswerKind::Raw).size(), 255u) << typed;
    EXPECT_EQ(h.beeps(), beeps) << typed;
  }
}

// Typed keys one by one (no Enter of a script line), then Backspaces, then Enter.
std::vector<std::string> TypedThenErased(int typed, int erased) {
  // Each key in braces is typed on its own, so no Enter comes until the last entry.
  std::vector<std::string> script(static_cast<std::size_t>(typed), "{e}");
  script.insert(script.end(), static_cast<std::size_t>(erased), "{BS}");
  script.push_back("{ENTER}");
  return script;
}

TEST(ConsoleLineEditor, BackspaceErasesBackAcrossAWrapAndAfterAScroll) {
  struct Case {
    int startRow, typed, erased;
    std::vector<std::pair<int, std::string>> rows;
  };
  // From row 1, 81 keys wrap one onto row 2, and two Backspaces erase it and the 80th, leaving 79
  // on row 1. Erasing more than was typed leaves an empty answer. From row 24, the 81st key
  // scrolls the screen, so the echo is found one row up.
  const Case cases[] = {
      {1, 81, 2, {{1, std::string(79, 'e')}, {2, ""}}},
      {1, 3, 5, {{1, ""}}},
      // The 81st character scrolls rows 1..24: the echo is followed up one row.
      {24, 85, 6, {{23, std::string(79, 'e')}, {24, ""}, {25, ""}}},
  };
  for (const Case& c : cases) {
    HeadlessConsole h(TypedThenErased(c.typed, c.erased));
    h.con.locate(c.startRow, 1);
    // The answer is what is left after erasing, and never less than empty.
    EXPECT_EQ(h.con.readLine(AnswerKind::Raw), std::string(static_cast<std::size_t>(std::max(c.typed - c.erased, 0)), 'e'));
    for (const auto& [row, text] : c.rows) EXPECT_EQ(h.row(row), text) << c.typed << " row " << row;
  }
}

TEST(ConsoleKeys, KeysComeAsOneCharacterOrAZeroAndTheScanCode) {
  // A plain key comes as one character and Enter as CR. Keys such as PgUp, PgDn, F10 and Del come
  // as a zero byte and a second character, and pollKey gives the same forms as waitKey.
  HeadlessConsole h({"{a}", "{ENTER}", "{PGUP}", "{PGDN}", "{F10}", "{DEL}"});
  EXPECT_EQ(h.con.waitKey(), "a");
  EXPECT_EQ(h.con.waitKey(), "\r");
  EXPECT_EQ(h.con.waitKey(), std::string("\0I", 2));
  EXPECT_EQ(h.con.waitKey(), std::string("\0Q", 2));
  EXPECT_EQ(h.con.pollKey(), std::string("\0D", 2));
  EXPECT_EQ(h.con.pollKey(), std::string("\0S", 2));
}

TEST(ConsoleKeys, APlainScriptLineIsTypedKeyByKeyWithEnterAtItsEnd) {
  HeadlessConsole h({"ab"});
  EXPECT_EQ(h.con.waitKey(), "a");
  EXPECT_EQ(h.con.waitKey(), "b");
  EXPECT_EQ(h.con.waitKey(), "\r");
}

TEST(ConsoleKeys, TheScreenIsWrittenAtEveryKeyAndLineRead) {
  // The transcript gets one screen for the waitKey and one for the readLine; the five keys of
  // "typed" add no screens of their own.
  HeadlessConsole h({"{x}", "typed"});
  h.con.print("first");
  h.con.waitKey();
  h.con.printLine();
  h.con.print("name? ");
  h.con.readLine(AnswerKind::Text);
  const std::string transcript = h.transcript();
  EXPECT_NE(transcript.find("--- screen 1 ---\nfirst\n\n"), std::string::npos);
  EXPECT_NE(transcript.find("--- screen 2 ---\nfirst\nname?\n"), std::string::npos);
  EXPECT_EQ(transcript.find("--- screen 3 ---"), std::string::npos);  // not once per typed key
}

TEST(ConsoleKeys, WhenTheScriptRunsOutTheRunEndsAsIfTheWindowWereClosed) {
  ScratchDirectory scratch;
  HeadlessConsole h({"{x}"});
  ScratchDirectory::write("kept.txt", "earlier");
  h.con.open(1, "kept.txt", FileMode::Output);
  h.con.writeText(1, "abc");
  EXPECT_EQ(h.con.waitKey(), "x");
  // The script has no keys left, so this wait ends the run with 0. The file being written is
  // dropped, and it keeps "earlier".
  EXPECT_EQ(h.runToEnd([&] { h.con.waitKey(); }), 0);
  EXPECT_TRUE(h.scriptRanOut());
  EXPECT_EQ(ScratchDirectory::read("kept.txt"), "earlier");  // the file being written is dropped
  // Every later console call ends the run again: the window stays closed.
  EXPECT_EQ(h.runToEnd([&] { h.con.print("x"); }), 0);
}

TEST(ConsoleKeys, ClosingTheWindowEndsTheRunAtTheNextConsoleCall) {
  HeadlessConsole h({"{CLOSE}"});
  // {CLOSE} closes the window during the line read, which ends the run with 0 without the script
  // having run out.
  EXPECT_EQ(h.runToEnd([&] { h.con.readLine(AnswerKind::Text); }), 0);
  EXPECT_FALSE(h.scriptRanOut());
}

TEST(ConsoleKeys, AMessageBoxAnswerWhereAKeyIsReadEndsTheScript) {
  HeadlessConsole h({"{YES}"});
  // A Yes meant for a box, reached where a key is awaited, counts as the script running out.
  EXPECT_EQ(h.runToEnd([&] { h.con.waitKey(); }), 0);
  EXPECT_TRUE(h.scriptRanOut());
}

TEST(KeyQueue, HoldsFifteenKeysAndDropsFurtherOnes) {
  KeyQueue keys;
  // push reports whether the key was taken: the first 15 are and the five after are not. pop then
  // returns the 15 in order, and clear empties the queue.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(keys.push(std::string(1, static_cast<char>('a' + i))), i < 15) << i;
  std::string taken;
  while (auto key = keys.pop()) taken += *key;
  EXPECT_EQ(taken, "abcdefghijklmno");
  keys.push("z");
  keys.clear();
  EXPECT_FALSE(keys.pop());
}

TEST(KeyQueue, AWaitEndsWhenAKeyArrivesOrTheWindowCloses) {
  KeyQueue keys;
  std::thread typist([&] { keys.push("k"); });
  // waitPop blocks until another thread pushes. After close it returns nothing, and closed reports
  // true.
  EXPECT_EQ(keys.waitPop(), "k");
  typist.join();
  std::thread closer([&] { keys.close(); });
  EXPECT_EQ(keys.waitPop(), std::nullopt);
  closer.join();
  EXPECT_TRUE(keys.closed());
}

TEST(KeyNames, NameTheKeysOfTheKeyScripts) {
  const std::pair<std::string, std::string> cases[] = {
      {"x", "x"},   {"{", "{"},   {"ENTER", "\r"}, {"ESC", "\x1b"}, {"BS", "\b"},
      {"TAB", "\t"}, {"SPACE", " "}, {"PGUP", std::string("\0I", 2)}, {"PGDN", std::string("\0Q", 2)},
      {"UP", std::string("\0H", 2)}, {"DOWN", std::string("\0P", 2)}, {"LEFT", std::string("\0K", 2)},
      {"RIGHT", std::string("\0M", 2)}, {"HOME", std::string("\0G", 2)}, {"END", std::string("\0O", 2)},
      {"INS", std::string("\0R", 2)}, {"DEL", std::string("\0S", 2)}, {"F1", std::string("\0;", 2)},
      {"F10", std::string("\0D", 2)},
  };
  // A single character stands for itself. Names are upper case, and the F keys run from F1 to F10
  // only.
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyByName(name), key) << name;
  // An empty name, F keys outside 1 to 10, a leading zero, a misspelling, lower case and trailing
  // characters are all unknown.
  for (const char* unknown : {"", "F0", "F11", "F01", "ENTR", "enter", "F1x"})
    EXPECT_EQ(KeyByName(unknown), std::nullopt) << unknown;
}

TEST(KeyScript, ParsesTypedLinesKeysAnswersAndClosingAndRefusesUnknownNames) {
  std::string problem;
  // A known name in braces is a key or an answer. Empty braces, an unclosed brace and an empty
  // line are typed as written.
  const auto script = ParseKeyScript({"pump", "{ESC}", "{YES}", "{NO}", "{CLOSE}", "", "{}", "{x"}, problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(script.size(), 8u);
  using Kind = ScriptEntry::Kind;
  const std::pair<Kind, std::string> expected[] = {
      {Kind::Typed, "pump"}, {Kind::Key, "\x1b"}, {Kind::Yes, ""},   {Kind::No, ""},
      {Kind::Close, ""},     {Kind::Typed, ""},   {Kind::Typed, "{}"}, {Kind::Typed, "{x"},
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(script[i].kind, expected[i].first) << i;
    EXPECT_EQ(script[i].keys, expected[i].second) << i;
  }
  // An unknown name in braces fails the whole parse, with a message that names the script line.
  EXPECT_TRUE(ParseKeyScript({"ok", "{ENTRE}"}, problem).empty());
  EXPECT_EQ(problem, "line 2: no key is named {ENTRE}");
}

}  // namespace
}  // namespace console
