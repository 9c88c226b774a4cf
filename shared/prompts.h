// The prompt and screen routines every part of the program asks, waits and prints with.
// They keep no state of their own: everything passes through the shared variables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/shared_state.h"

namespace morvane {

std::string GetKey(Run& run);            // one key; a to z upper-cased, others unchanged
void HitAnyKey(Run& run);                // "Hit any key to continue", KEY$ = the key
void ContinueOrReturn(Run& run);         // R empties BASEFILE$
std::string PromptInput(Run& run, std::string_view prompt);  // typed line, upper-cased
std::string AskBaseName(Run& run, std::string_view prompt);  // "" when the user typed R
std::string AskInputBaseName(Run& run);
// TEXT$ word-wrapped after MARGIN$: a new line before each line of WrappedLines, and one after
// the last when STAY is 0 (any other value leaves the cursor after the last word).
void PrintWrapped(Run& run, int16_t STAY);
// The lines of a paragraph as PrintWrapped prints them, each the margin and its text, at most
// 80 less twice the margin's length wide; the margin is shorter than 40 characters.
std::vector<std::string> WrappedLines(std::string_view TEXT_S, const std::string& margin);
// MARGIN$ and the text as two items, then the line end: a text too long for the rest of the row
// moves whole to the next one instead of breaking at the screen's edge.
void PrintMarginLine(Run& run, std::string_view text);
void SetTextScreen(Run& run);
void SetGraphicsScreen(Run& run);

// The text rules of typed answers: a to z upper-cased (nothing else changes), and the spaces
// around an answer removed (the space character only: tabs stay).
std::string UpperCased(std::string text);
std::string WithoutSurroundingSpaces(std::string_view text);

}  // namespace morvane
