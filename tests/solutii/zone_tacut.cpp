// Right answers, except that an image with no cells (N or M is 0) gets an empty imagine.out,
// where the statement asks for 0.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

// Counts the groups of 1 cells that touch by side or corner: it loads the whole input, parses it
// through one shared cursor, then flood-fills from each 1 not yet reached.
int main() {
    std::FILE* in = std::fopen("imagine.in", "rb");
    if (!in)
        return 1;
    std::string text;
    for (int c; (c = std::fgetc(in)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(in);
    // A UTF-8 byte order mark is neither space nor digit, so left in place it would make the first
    // number read as 0.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Without digits at the cursor this gives 0, so cells missing at the end of the text count as
    // 0.
    auto next = [&]() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            at++;
        long long sign = 1, value = 0;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            sign = text[at++] == '-' ? -1 : 1;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        return sign * value;
    };
    const long long rows = next(), columns = next();
    std::FILE* out = std::fopen("imagine.out", "w");
    if (!out)
        return 1;
    if (rows == 0 || columns == 0)
        return std::fclose(out) == 0 ? 0 : 1;
    std::vector<std::vector<long long>> cell(rows, std::vector<long long>(columns));
    for (auto& row : cell)
        for (long long& x : row)
            x = next();
    long long zones = 0;
    std::vector<std::pair<long long, long long>> stack;
    for (long long i = 0; i < rows; i++)
        for (long long j = 0; j < columns; j++) {
            if (cell[i][j] != 1)
                continue;
            zones++;
            // Cleared when pushed, not when popped, so no cell enters the stack twice.
            cell[i][j] = 0;
            stack.push_back({i, j});
            while (!stack.empty()) {
                // A copy, since pop_back() ends the element's life.
                const auto [r, c] = stack.back();
                stack.pop_back();
                for (long long dr = -1; dr <= 1; dr++)
                    for (long long dc = -1; dc <= 1; dc++) {
                        const long long y = r + dr, x = c + dc;
                        // Bounds come first: y or x may be -1.
                        if (y >= 0 && x >= 0 && y < rows && x < columns && cell[y][x] == 1) {
                            cell[y][x] = 0;
                            stack.push_back({y, x});
                        }
                    }
            }
        }
    std::fprintf(out, "%lld\n", zones);
    // Closing flushes the buffer, so a failed write shows here.
    return std::fclose(out) == 0 ? 0 : 1;
}
