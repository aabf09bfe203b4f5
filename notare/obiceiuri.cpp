/*
 * Searches a solution's source as plain text, without parsing it, for habits that work only on
 * Windows and for signs that it is written in another language than its extension says. Both
 * searches start from copies of the source in which comments, and in one copy also literals, are
 * overwritten with blanks. A small pattern matcher then looks for fixed phrases in those copies,
 * while the Pascal and Python signs are sought in the source itself. Each of the two reports is
 * empty when there is nothing to tell, so a caller can join them without a check.
 */
#include "obiceiuri.h"

#include "diacritice.h"

#include <algorithm>
#include <cctype>

namespace notare {

namespace {

// A pattern is matched from a word's start: a blank in it stands for any run of spaces and tabs,
// possibly empty; '~' for one or more blanks or line breaks; '@' for '<' or '"'; every other
// character for itself.
struct Rule {
    // Blanks are matched greedily and never given back, so a pattern must not put ' ' right before
    // '~': the blank would eat the spaces that '~' needs, leaving it only line breaks.
    const char* pattern;
    bool in_code;  // searched where literals are blanked, else where only comments are
    bool any_case; // a header's name, which Windows reads in any case
    // Written with diacritics, which habits_report passes through without_diacritics;
    // windows_habits hands the text on as it is here.
    const char* text;
};

// The sentences start with the habit, as the student wrote it; "linia N" is put before them.
const Rule RULES[] = {
    {"# include @ conio.h", false, true,
     "#include <conio.h> există doar pe Windows, aici nu se găsește: șterge-l; citirea și "
     "scrierea se fac cu <stdio.h> în C, cu <iostream> sau <cstdio> în C++."},
    {"getch (", true, false,
     "getch() vine din conio.h și așteaptă o tastă, doar pe Windows: șterge-l; programul se "
     "termină singur după ce scrie răspunsul."},
    {"getche (", true, false,
     "getche() vine din conio.h și așteaptă o tastă, doar pe Windows: citește cu cin >> c sau "
     "c = getchar()."},
    {"clrscr (", true, false,
     "clrscr() șterge ecranul, doar cu conio.h pe Windows: șterge-l; evaluatorul citește tot ce "
     "scrie programul, nu un ecran."},
    {"# include @ windows.h", false, true,
     "#include <windows.h> există doar pe Windows, aici nu se găsește: șterge-l."},
    {"Sleep (", true, false,
     "Sleep() vine din windows.h: șterge-l; o pauză doar face programul mai lent, iar timpul "
     "lui se numără."},
    {"system ( \" pause \"", false, true,
     "system(\"pause\") ține fereastra deschisă doar în consola Windows; aici nu face nimic "
     "bun: șterge-l, evaluatorul nu apasă nicio tastă."},
    {"system ( \" cls \"", false, true,
     "system(\"cls\") șterge ecranul doar pe Windows: șterge-l; evaluatorul citește tot ce "
     "scrie programul, nu un ecran."},
    {"fflush ( stdin )", true, false,
     "fflush(stdin) golește tastatura doar pe Windows; în C și C++ nu face asta: șterge-l, "
     "cin >> x și scanf(\" %c\", &c) sar singure peste spații și Enter."},
    {"void~main (", true, false,
     "void main() trece doar la unele compilatoare de Windows: scrie int main(), iar la sfârșit "
     "return 0; (0 spune că programul s-a terminat bine)."},
    {"scanf_s (", true, false,
     "scanf_s există doar la compilatorul Microsoft: scrie scanf, fără mărimile adăugate după "
     "șiruri."},
    {"printf_s (", true, false,
     "printf_s există doar la compilatorul Microsoft: scrie printf, cu aceleași argumente."},
    {"gets_s (", true, false,
     "gets_s există doar la compilatorul Microsoft: scrie fgets(s, sizeof s, stdin) sau, în "
     "C++, getline(cin, s)."},
    {"gets (", true, false,
     "gets a fost scoasă din C și C++, fiindcă nu știe cât loc are șirul: scrie fgets(s, "
     "sizeof s, stdin) sau, în C++, getline(cin, s)."},
    {"_getch (", true, false,
     "_getch() vine din conio.h al Windows-ului și așteaptă o tastă: șterge-l; programul se "
     "termină singur după ce scrie răspunsul."},
};

// The source with its comments blanked (line breaks kept); `code` also with the contents of its
// string and character literals blanked, so that a word in a message is not taken for a call.
void blank(const std::string& source, std::string& uncommented, std::string& code) {
    // Characters are overwritten in place, never removed, so an offset in either copy is the same
    // offset in the source. The line numbers of windows_habits depend on this.
    uncommented = code = source;
    enum { plain, line_comment, block_comment, string, character } state = plain;
    for (size_t k = 0; k < source.size(); k++) {
        const char c = source[k], next = k + 1 < source.size() ? source[k + 1] : '\0';
        // The state before this character; with the state after it, taken below the switch, it
        // gets the opening slash of a comment blanked too, though that slash is read in the plain
        // state.
        const bool hidden = state == line_comment || state == block_comment;
        switch (state) {
        case plain:
            if (c == '/' && next == '/')
                state = line_comment;
            else if (c == '/' && next == '*')
                state = block_comment;
            else if (c == '"')
                state = string;
            else if (c == '\'')
                state = character;
            break;
        case line_comment:
            if (c == '\n')
                state = plain;
            break;
        case block_comment:
            // The closing pair is consumed in one step: its slash, read again as plain code, could
            // open a new comment with the character after it. The continue skips the blanking at
            // the loop's end, so both are blanked here.
            if (c == '*' && next == '/') {
                uncommented[k] = code[k] = ' ';
                k++;
                uncommented[k] = code[k] = ' ';
                state = plain;
                continue;
            }
            break;
        case string:
        case character:
            // An escape is taken as a pair, so the quote in \" does not end the literal. A line
            // break after the backslash stays in the copy to keep the line count, and the literal
            // goes on in the next line.
            if (c == '\\' && next != '\0') {
                code[k] = ' ';
                if (next != '\n')
                    code[k + 1] = ' ';
                k++;
                continue;
            }
            // The closing quote itself stays in both copies. A line break also ends the literal,
            // so an unpaired quote hides the rest of its own line and not the lines below.
            if ((state == string && c == '"') || (state == character && c == '\'') || c == '\n') {
                state = plain;
                break;
            }
            code[k] = ' ';
            break;
        }
        const bool now_hidden = state == line_comment || state == block_comment;
        if ((hidden || now_hidden) && c != '\n')
            uncommented[k] = code[k] = ' ';
    }
}

// The cast matters: a byte of a UTF-8 letter may be a negative char, for which isalnum is
// undefined. The same holds for tolower in same().
bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool same(char a, char b, bool any_case) {
    if (any_case)
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    return a == b;
}

// Whether `pattern` matches `text` from `at`, as the comment of Rule says.
bool matches_at(const std::string& text, size_t at, const char* pattern, bool any_case) {
    // A match may end before the text does, and what follows it is not looked at. The parenthesis
    // that closes "getch (" is what keeps getchar() from matching.
    for (const char* p = pattern; *p; p++) {
        if (*p == ' ') {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                at++;
        } else if (*p == '~') {
            // At least one blank or line break is required: "void~main (" matches void and main(
            // on two lines, but not voidmain(.
            const size_t start = at;
            while (at < text.size() &&
                   (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
                at++;
            if (at == start)
                return false;
        } else if (*p == '@') {
            if (at >= text.size() || (text[at] != '<' && text[at] != '"'))
                return false;
            at++;
        } else {
            if (at >= text.size() || !same(text[at], *p, any_case))
                return false;
            at++;
        }
    }
    return true;
}

// Where `pattern` first matches in `text` at a word's start, or npos.
size_t find(const std::string& text, const char* pattern, bool any_case) {
    // A pattern that starts with '#' has no word boundary to respect. For the others the character
    // before must not belong to a word, so "gets (" is not found in fgets(, nor "getch (" in
    // _getch(, which has a rule of its own.
    const bool word = word_char(pattern[0]);
    for (size_t at = 0; at < text.size(); at++) {
        if (word && at > 0 && word_char(text[at - 1]))
            continue;
        if (matches_at(text, at, pattern, any_case))
            return at;
    }
    return std::string::npos;
}

// The source's lines, each without its indent and its line end.
std::vector<std::string> stripped_lines(const std::string& source) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A last line without a line break ends at the source's size. Empty lines are kept as empty
    // strings, so callers must test empty() before back().
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        size_t from = start, to = end;
        while (from < to && (source[from] == ' ' || source[from] == '\t'))
            from++;
        while (to > from && (source[to - 1] == '\r' || source[to - 1] == ' '))
            to--;
        lines.push_back(source.substr(from, to - from));
        start = end + 1;
    }
    return lines;
}

bool starts(const std::string& line, const char* pattern, bool any_case = false) {
    return matches_at(line, 0, pattern, any_case);
}

bool has(const std::string& text, const char* pattern, bool any_case = false) {
    return find(text, pattern, any_case) != std::string::npos;
}

bool python_line(const std::string& line) {
    // The colon at the end is required, so a C-like for or while header does not count. As a blank
    // in a pattern may match nothing, "if " accepts if(x): as well.
    const bool block = !line.empty() && line.back() == ':' &&
                       (starts(line, "if ") || starts(line, "elif ") || starts(line, "else :") ||
                        starts(line, "for ") || starts(line, "while ") || starts(line, "def "));
    return block || starts(line, "import ") || starts(line, "print (") ||
           (starts(line, "from ") && line.find(" import ") != std::string::npos);
}

} // namespace

// Kind::program stands here for no clear answer. The order decides: an #include settles on C, C++
// or no answer, before Pascal and Python are tried.
Kind plain_language(const std::string& source) {
    std::string uncommented, code;
    blank(source, uncommented, code);
    if (has(uncommented, "# include")) {
        if (has(uncommented, "# include @ iostream") ||
            has(uncommented, "# include @ bits/stdc++.h") || has(code, "using namespace std") ||
            has(code, "cout <<") || has(code, "cin >>") || has(code, "std ::"))
            return Kind::cpp;
        // Without a sign of C++, stdio.h means C. Other headers leave it open: <cstdio> with
        // nothing but printf gives no answer.
        return has(uncommented, "# include @ stdio.h") ? Kind::c : Kind::program;
    }
    // Sought in any case and in the raw source, since blank() follows C's rules for comments and
    // quotes. Both block words are needed, with one of the other three.
    if (has(source, "begin", true) && has(source, "end .", true) &&
        (has(source, "writeln", true) || has(source, "readln", true) ||
         has(source, "program ", true)))
        return Kind::pascal;
    const std::vector<std::string> lines = stripped_lines(source);
    bool python = false;
    for (const std::string& line : lines) {
        // One line that ends in a brace or semicolon rules Python out, even after lines that
        // looked like it.
        if (!line.empty() && (line.back() == '{' || line.back() == ';'))
            return Kind::program;
        python = python || python_line(line);
    }
    return python ? Kind::python : Kind::program;
}

Kind other_language(const std::string& source, Kind sent) {
    const Kind plain = plain_language(source);
    // C sent as C++ is let through, but not the reverse: a .c source with cout << yields Kind::cpp
    // and is reported.
    if (plain == Kind::program || plain == sent || (plain == Kind::c && sent == Kind::cpp))
        return Kind::program;
    return plain;
}

std::string language_report(const std::string& source, Kind sent) {
    const Kind other = other_language(source, sent);
    if (other == Kind::program)
        return "";
    return "Sursa pare scrisa in " + language_name(other) + ", dar extensia ei spune " +
           language_name(sent) + ": da-i extensia " + language_extension(other) + ".\n";
}

std::vector<Habit> windows_habits(const std::string& source) {
    std::string uncommented, code;
    blank(source, uncommented, code);
    std::vector<Habit> found;
    for (const Rule& rule : RULES) {
        // getch() inside a printed message is blanked in `code` and so not reported, while
        // system("pause") needs the copy that still has its literals.
        const std::string& text = rule.in_code ? code : uncommented;
        const size_t at = find(text, rule.pattern, rule.any_case);
        if (at == std::string::npos)
            continue;
        Habit h;
        h.line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
        h.text = rule.text;
        found.push_back(h);
    }
    // Rules were tried in table order; the stable sort keeps that order for habits on the same
    // line.
    std::stable_sort(found.begin(), found.end(),
                     [](const Habit& a, const Habit& b) { return a.line < b.line; });
    return found;
}

std::string habits_report(const std::string& source) {
    const std::vector<Habit> found = windows_habits(source);
    if (found.empty())
        return "";
    std::string text = "Obiceiuri de Windows, care aici nu merg:\n";
    for (const Habit& h : found)
        text += "  linia " + std::to_string(h.line) + ": " + without_diacritics(h.text) + "\n";
    return text;
}

} // namespace notare
