// The texts of the help pages: "General Description" (4 pages) and "Program Instructions"
// (8 pages). Texts are kept exactly as the users know them, spelling included.
#include "main_program/help_pages.h"

namespace morvane {

namespace {

constexpr HelpItem Paragraph(std::string_view text, int16_t stay,
                             HelpAudience audience = HelpAudience::Every) {
  return {HelpItemKind::Paragraph, text, stay, audience};
}
// Builds an item that DrawPage prints unchanged and ends with a newline; its stay is fixed at 0
// because only Paragraph items pass stay on to PrintWrapped.
constexpr HelpItem Line(std::string_view text, HelpAudience audience = HelpAudience::Every) {
  return {HelpItemKind::Line, text, 0, audience};
}
// Same as Line, except that DrawPage puts MARGIN_S in front of the text, so the indent shown is
// MARGIN_S plus any spaces written in the text itself.
constexpr HelpItem MarginLine(std::string_view text, HelpAudience audience = HelpAudience::Every) {
  return {HelpItemKind::MarginLine, text, 0, audience};
}
// Takes no audience, so an OpenLine always gets the member defaults stay 0 and HelpAudience::Every
// and is shown on every instrument. In these tables it is only used as a page's last item, which
// leaves the cursor after that text while ShowPages waits for a key.
constexpr HelpItem OpenLine(std::string_view text) { return {HelpItemKind::OpenLine, text}; }
// The audience matters for blank lines too: a blank line that belongs to a DW or Counter block
// must carry the same tag, or it would appear on both kinds of instrument.
constexpr HelpItem EmptyLine(HelpAudience audience = HelpAudience::Every) {
  return {HelpItemKind::EmptyLine, {}, 0, audience};
}

// Short local names for the two restricted audiences. An item tagged DW is drawn only when
// IsFiveDigitMeter(S) is true, and an item tagged Counter only when it is false, so every
// instrument sees exactly one of the two alternatives.
constexpr HelpAudience DW = HelpAudience::DpmOrWeightMeter;
constexpr HelpAudience Counter = HelpAudience::Counter;

// First page of General Description, and the page ShowPages opens first, so PgUp is ignored here.
// No item is restricted. The three paragraphs pass stay values 0, 1 and 2 in turn, and DrawPage
// hands each one unchanged to PrintWrapped.
constexpr HelpItem kGeneral1[] = {
    Paragraph("Morvane provides a much greater degree of accuracy for signal sources with a "
              "nonlinear output . An extended meter is required to support the morvane generated "
              "by this program.", 0),
    Paragraph("This program imports a file that is typically exported as comma delimited text "
              "file from an Excel spreadsheet. It requires that the imported file have a simple "
              "but specific format. It must also have a .raw extension.  More information is "
              "available in the Vornek Morvane User Manual.", 1),
    EmptyLine(),
    Paragraph("After the input file is processed and written to an output file (.prm), it will "
              "offer the option to load the morvane into the DPM and place it in morvane mode. "
              "After this is done, the DPM can be disconnected from the computer and operate on "
              "a stand-alone basis.", 2),
};

// Two alternative blocks and one shared paragraph. The first three items appear only on a
// five-digit meter, and the next six only when IsFiveDigitMeter is false. So a DPM or Weight Meter
// sees the 2-choice Digit 5 list and a counter sees the 4-choice Digit 4 list. The final paragraph
// has no tag and shows on both.
constexpr HelpItem kGeneral2[] = {
    Paragraph("The curve parameters are stored in the non-volatile memory on the Signal "
              "Conditioner Board. The Meter front panel menu item \"ConFG\", Digit 5, selects "
              "the following:", 0, DW),
    EmptyLine(DW),
    MarginLine("      0 = Linear Ranges (Basic or Extended Meter)", DW),
    MarginLine("      1 = Morvane (Extended Meter only)", DW),
    Paragraph("The curve parameters are stored in the non-volatile memory on the Main Computer "
              "Board or on the optional V-to-F Converter Board. The Meter front panel menu item "
              "\"ConFG\", Digit 4, selects the following:", 0, Counter),
    EmptyLine(Counter),
    MarginLine("      0 = Basic Counter (Limited functions, no curve)", Counter),
    MarginLine("      1 = Extended Counter (All functions, no curve)", Counter),
    MarginLine("      2 = Extended Counter, Curve #1", Counter),
    MarginLine("      3 = Extended Counter, Curve #2 (Available only with V-F board)", Counter),
    Paragraph("This computer software program accepts the user's input-output data in the form "
              "of a table of X,Y coordinates containing points on the curve. Any number of points "
              "from 5 to 240 may be accommodated. The more points used, the better the curve is "
              "defined. The program uses curve-fitting techniques to find equations that pass "
              "through these points. It then finds the optimum length and amount of curvature "
              "for each of 20 curved segments that minimizes the error over the range of the "
              "equations.", 1),
};

// The NOTE is split across a Line and an OpenLine. The Line has 8 spaces plus "NOTE: ", 14
// characters in all, and the OpenLine starts with 14 spaces, so its text lines up under the words
// after "NOTE: ". Because the page ends with an OpenLine, the cursor stays at the end of that
// line.
constexpr HelpItem kGeneral3[] = {
    Paragraph("The user's input-output data can be an ASCII text file, an equation, or data "
              "measured by actual input to the Meter, with the desired output value keyed in or "
              "read from a file.", 0),
    Paragraph("For text file input, a word-processor or editor can be used to create a table "
              "with one X (input signal) value and its corresponding Y (displayed) value on each "
              "line. Other columns of extraneous data may be included in the file, because the "
              "user is asked to identify which columns of data are the X and Y columns. The "
              "computer program then ignores the other columns.", 0),
    Paragraph("The Y value of the table is the desired reading on the display for each X input "
              "value. The program requests input information that allows it to translate the "
              "input values of the table to equivalent readings of the Meter set up in its "
              "linear mode with SCALE = 1 and OFFSET = 0.", 0),
    Paragraph("From the text file, a number of additional program-generated text files are "
              "created, each with the same base name and a different extension. The next page "
              "lists the files used.", 0),
    EmptyLine(),
    Line("        NOTE: When using one of the 2-coordinate methods for data entry,"),
    OpenLine("              the .dvd and .num files are not created."),
};

// Last page of its set, so PgDn is ignored here, since ShowPages only moves on while page < last.
// Each file name is followed by " - ", and the continuation lines carry 17 spaces so they line up
// under the text after "(basefile).raw - ". The closing END is an OpenLine, like the last page of
// the other set.
constexpr HelpItem kGeneral4[] = {
    EmptyLine(),
    MarginLine("(basefile).raw - This is the user's original input-output file. If this"),
    MarginLine("                 is not the user's text file, it is generated by the"),
    MarginLine("                 other three methods of data entry."),
    MarginLine("(basefile).dvd - This file is derived from the .raw file and is used to"),
    MarginLine("                 verify the original data. It provides three additional"),
    MarginLine("                 columns of data from which the smoothness of the data"),
    MarginLine("                 can be judged."),
    MarginLine("(basefile).num - This is a translated file that scales the input X values"),
    MarginLine("                 to the measurement value that would be read by the Meter"),
    MarginLine("                 in a linear mode and removes any decimal points from the"),
    MarginLine("                 Y readings since they are ignored."),
    MarginLine("(basefile).vtb - For program use only and meaningless to the user."),
    MarginLine("(basefile).sim - This file lists the simulated Meter readings and errors"),
    MarginLine("                 corresponding to each input data point for the calculated"),
    MarginLine("                 set of Morvane parameters."),
    MarginLine("(basefile).prm - This file contains the final parameters that are sent to"),
    MarginLine("                 the Meter for storage in non-volatile memory. Once this"),
    MarginLine("                 file is created, it may be sent to the Meter via serial"),
    MarginLine("                 communications, RS-232 OR RS-485."),
    EmptyLine(),
    OpenLine("                                       END"),
};

// First page of Program Instructions, opened by key P with PgUp ignored. Both paragraphs reach the
// screen only through PrintWrapped, with stay 0 and then 1.
constexpr HelpItem kInstructions1[] = {
    Paragraph("For this program to operate, it is first necessary to create an input- output raw "
              "data file. This can be created ahead of time as an ASCII text file, or it can be "
              "created by the program using actual input to the Meter and entering the desired "
              "readings from either the keyboard or a file, or it can be created by entering the "
              "coefficients and powers of an equation. If from a text file, a word processor or "
              "text editor can be used to create a table with one X input value and its "
              "corresponding Y display value on each line. Other columns of extraneous data may "
              "be included in the file, because this program asks the user to identify which "
              "columns of data represent the X and Y values. The program will ignore the other "
              "columns of data, if present. Comment lines may be added to the raw data file if "
              "they begin with a single apostrophe (').", 0),
    Paragraph("The file can be given any file name acceptable to the operating system, except "
              "for the single letter 'R', which is used as a response to any program prompt to "
              "cause the program to return to the Main Menu. The input file extension must be "
              "\".raw\" to identify the file as an original raw data file. During the course of "
              "this program, other files will be created with the same common base file name but "
              "different extensions.", 1),
};

// Three unrestricted paragraphs, with stay values 0, 0 and 1. Each paragraph's text is copied into
// TEXT_S just before PrintWrapped is called, so the paragraphs are printed one after another in
// array order.
constexpr HelpItem kInstructions2[] = {
    Paragraph("Any number of data points from 5 to 240 may be used. The more data points used, "
              "the better the curve definition. However, it is important that the points lie on "
              "a smooth curve because the curve-fitting procedure creates a set of equations that "
              "pass through the center of these points. If the points are on either side of a "
              "smooth curve, the equations will cause the fitted curve to wiggle back and forth "
              "to pass through the points and the resulting excursions between points may be "
              "farther from the curve than the points.", 0),
    Paragraph("One method used to determine the smoothness of the raw data points is to take the "
              "1st, 2nd and 3rd differences of the data. This works best if one of the "
              "coordinates, X or Y, has points occurring at equal intervals. The differences are "
              "calculated for the other, non-equally spaced, coordinate. The differences should "
              "be fairly constant, or increasing or decreasing fairly smoothly. If not, then "
              "slight changes can be made to the original data points to cause this to happen.",
              0),
    Paragraph("If neither of the coordinates is equally spaced, then the straight line slope "
              "between adjacent points can be used for the 1st difference and the 2nd and 3rd "
              "differences calculated from the slopes. Sometimes it works best to use the "
              "reciprocal of the slope as the 1st difference.", 1),
};

// Two unrestricted paragraphs; only the second passes a nonzero stay (1) to PrintWrapped.
constexpr HelpItem kInstructions3[] = {
    Paragraph("Another method that can be used to create a smooth curve, especially where there "
              "is a large number of data points, is to take small, overlapping sections of the "
              "curve and manually plot the points on an enlarged scale. A smooth curve can then "
              "be drawn by eye through the central portion of all points in the section. The "
              "values on the drawn curve can then replace the original points.", 0),
    Paragraph("If the original data is smoothed, either manually, by observing the differences "
              "or graphing and making manual corrections, or by a computer program attempting to "
              "make automatic corrections, the resulting smoothed file should be given the "
              "desired common base file name and the .raw extension for use as the input file to "
              "this program. The original file could be given the same common base name with any "
              "other extension not used by this program.", 1),
};

// The whole page is one Paragraph with stay 1, so none of its text is placed line by line from
// this table; where its lines break is decided by PrintWrapped alone.
constexpr HelpItem kInstructions4[] = {
    Paragraph("Once the .raw file is created by one of the four methods (other than one of the "
              "2-Coordinate methods which skip the .dvd and .num files), a new file with the same "
              "base name and extension .dvd is created. It is derived from the data in the .raw "
              "file. The program checks the data for obvious mistakes like too many decimal "
              "points or signs. It sorts the data in ascending order of the X coordinate. It "
              "assigns data point numbers and if there is an obvious error in the data, an "
              "asterisk is placed in the first character position of the line. Also included, "
              "besides the point numbers and X and Y coordinates, are the 1st, 2nd and 3rd "
              "differences if either the X or Y coordinates are equally spaced. Otherwise, the "
              "slopes (Yn-Y[n-1])/(Xn-X[n-1]) or their recipricals, depending on which "
              "coordinate is most evenly spaced, are included with their 2nd and 3rd "
              "differences. The purpose of including the differences is to attempt to judge the "
              "smoothness of the data points.", 1),
};

// The table under "For example," is made of Lines with fixed leading spaces, so its two columns
// stay aligned however the paragraphs above wrap. Its last row is an OpenLine, so the cursor ends
// after it.
constexpr HelpItem kInstructions5[] = {
    Paragraph("After the .dvd file is created, you can either continue or quit the program and "
              "bring up the derived file (file name).dvd on your word-processor or text editor "
              "and look for leading asterisks marking bad data and check the slopes and "
              "differences for values that look out of place, indicating possible bad data "
              "values or typos. If obvious errors have been made, correct the .raw file and "
              "re-run the program using the Text File mode this time since the .raw file now "
              "exists regardless of the original data entry mode.", 0),
    Paragraph("The next routine, \"Translate Input Data\", converts the X value, which could be "
              "in units such as mV or mA, to the corresponding internal measurement value of the "
              "Meter that will serve as the X input in the non-linear curve calculation.", 0),
    EmptyLine(),
    MarginLine("For example,"),
    EmptyLine(),
    Line("                DC Input Range       Effective Measurement Value"),
    EmptyLine(),
    Line("                  0 - 200 mA                  0 - 20000"),
    Line("                  0 -   2 V                   0 - 20000"),
    OpenLine("                  0 -  20 V                   0 - 20000"),
};

// The four sample prompt entries are plain Lines printed as they stand between two wrapped
// paragraphs, which keeps their indent exact. The second paragraph passes stay 1.
constexpr HelpItem kInstructions6[] = {
    Paragraph("The Translate routine will prompt the user to enter two sets of values that allow "
              "the program to translate all of the X-coordinate input values to equivalent "
              "measurement values. For example, if the 200 mV range is being used, and the "
              "X-coordinate data in the .raw table are given in mV, then from the information "
              "given above, the following values could be entered at the prompts:", 0),
    EmptyLine(),
    Line("                  Low X-coordinate (input signal) value = 0"),
    Line("                  Low equivalent measurement value = 0"),
    Line("                  Hign X-coordinate (input signal) value = 200"),
    Line("                  Hign equivalent measurement value  = 20000"),
    Paragraph("This gives the program the information required to transfer all X-coordinate "
              "input values in mV to an equivalent measurement value of the Meter, with SCALE = "
              "1 and OFFSET = 0, to be used in the non-linear calculation of the display value.",
              1),
};

// Three unrestricted paragraphs with stay 0, 0 and 1. They name the routines in the order the page
// describes them: Translate, Fit Curve, then Optimize Segments.
constexpr HelpItem kInstructions7[] = {
    Paragraph("The Y coordinate must also be translated from a value with a decimal point to a "
              "value that is displayed without a decimal point. The Meter menu allows the "
              "displayed decimal point to be selected independent of the value displayed. The "
              "resulting file of X, Y values is given the extension .num.", 0),
    Paragraph("The next program routine is \"Fit Curve\", where the translated data in "
              "(filename).num is normalized and fit with equations passing through the points. "
              "This allows the program to calculate a Y value for small increments of the X "
              "value, not just the X values furnished in the input table. This data is saved in "
              "(filename).vtb.", 0),
    Paragraph("The next program routine is \"Optimize Segments\", which finds the length and "
              "curvature of 20 segments that minimizes the error with the data in "
              "(filename).vtb. The result of the Morvane determination is displayed as the "
              "simulated Meter readings and errors corresponding to each input data point for "
              "the calculated set of Morvane parameters. This data is also stored in "
              "(filename).sim for later viewing on a word processor. The parameters are "
              "formatted into coded ASCII hex data in (filename).prm. This routine could take "
              "several minutes to run, and its success depends on the smoothness of the original "
              "data.", 1),
};

// Last page of the instructions, and the only one that mixes all three audiences. The shared
// opening paragraph comes first, then either the DW heading with its two choices or the Counter
// heading with its four, then the shared NOTE and plot text. EmptyLine(DW) and EmptyLine(Counter)
// keep one blank line inside each alternative, so exactly one such line is drawn.
constexpr HelpItem kInstructions8[] = {
    Paragraph("Select the Main Menu item \"(S) Send Morvane Parameters to Meter\" to send the "
              "parameters in (filename).prm to the Meter for storage in its non-volatile memory "
              "on the Signal Conditioner Board.", 0),
    EmptyLine(),
    MarginLine("The Meter front panel menu item \"ConFG\", Digit 5 selects the following:", DW),
    EmptyLine(DW),
    Line("         0 = Linear Ranges (Basic or Extended Meter)", DW),
    Line("         1 = Morvane (Extended Meter only)", DW),
    MarginLine("The Counter front panel menu item \"ConFG\", Digit 4 selects the following:",
               Counter),
    EmptyLine(Counter),
    Line("         0 = Basic Counter (Limited functions, no curve)", Counter),
    Line("         1 = Extended Counter (All functions, no curve)", Counter),
    Line("         2 = Extended Counter, Curve #1", Counter),
    Line("         3 = Extended Counter, Curve #2 (Available only with V-F board)", Counter),
    EmptyLine(),
    MarginLine("NOTE: To exit the program at any prompt, type 'R', which will return"),
    MarginLine("      the program to the Main Menu, where 'Q' will quit the program"),
    MarginLine("      and return control to the Operating System."),
    EmptyLine(),
    MarginLine("Plot Utility: Select the Main Menu item \"(P) Plot Data\" to plot the"),
    MarginLine("      contents of files .dvd, .num, or .sim on a graph to see the"),
    MarginLine("      general shape of the curve. The Y coordinates of the curve are"),
    MarginLine("      calculated according to the data."),
    EmptyLine(),
    OpenLine("                                       END"),
};

// The order of this array is the order PgDn walks, and DrawPage shows index + 1 as the page
// number. ShowPages takes the last index as size() - 1, so a set must keep at least one page. Each
// page array turns into a span of its own length, so pages may hold any number of items.
constexpr std::span<const HelpItem> kGeneralPages[] = {kGeneral1, kGeneral2, kGeneral3, kGeneral4};
// Eight pages, so the highest page number shown is the single digit 8 and the width of "Page n"
// stays at 6 characters, which the header gap relies on.
constexpr std::span<const HelpItem> kInstructionPages[] = {
    kInstructions1, kInstructions2, kInstructions3, kInstructions4,
    kInstructions5, kInstructions6, kInstructions7, kInstructions8};

// DrawPage prints 31 spaces, then the title, then labelGap - MARGIN_S.size() spaces, then "Page
// n". For this set, 31 + 19 title characters + 21 spaces + 6 ends the header in column 77, which
// requires labelGap - MARGIN_S.size() to be 21. labelGap must not be smaller than MARGIN_S.size(),
// because the subtraction is done on size_t.
constexpr HelpSet kGeneralDescription{"General Description", 24, kGeneralPages};
// The gap is one less than that of General Description because this title is one character longer
// (20 against 19). That keeps "Page n" ending in the same column on both sets.
constexpr HelpSet kProgramInstructions{"Program Instructions", 23, kInstructionPages};

}  // namespace

// Both accessors return references to namespace-scope constexpr objects, whose texts and page
// spans point into string literals and static arrays. So the HelpSet reference that ShowPages
// holds stays valid for the whole run.
const HelpSet& GeneralDescription() { return kGeneralDescription; }
const HelpSet& ProgramInstructions() { return kProgramInstructions; }

}  // namespace morvane
