// Solutions that look alike: pairs of sources compared by their tokens with Debian's
// similarity-tester (sim_c, sim_c++, sim_pasc, sim_text), so that renamed variables, moved
// functions and other comments still match. The tool never sees a path as typed: each source is
// copied under a fixed name into a folder of its own, and the tool runs there under limits.
#pragma once

#include <string>
#include <vector>

namespace notare {

// A source to compare: what it is called when shown, its language ("cpp", "c", "pas", "py";
// any other is compared as text) and its bytes.
struct AlikeSource {
    std::string name;
    std::string language;
    std::string text;
};

// Two sources that look alike, by their places in the list given: `first_in_second` is how much
// of the first (in percent) is found in the second, `second_in_first` the other way round, and
// `share` the larger of the two, so that a copy padded with code of its own is named too.
struct AlikePair {
    size_t first = 0, second = 0;
    int share = 0, first_in_second = 0, second_in_first = 0;
};

// A part of the first source found in the second: their lines (from 1) and its tokens.
struct MatchedPart {
    int first_from = 0, first_to = 0, second_from = 0, second_to = 0, tokens = 0;
};

// The share below which a pair is not named unless asked: measured on solutions written apart
// and on copies with renamed variables, moved functions and other comments.
constexpr int DEFAULT_SHARE = 40;

// The language of a source by its extension (of any case), or "" for a file that is no source.
std::string source_language(const std::string& path);

// The program that compares sources of a language, e.g. "sim_c++".
std::string similarity_tool(const std::string& language);

// The pairs whose share is `threshold` percent or more, the largest first (then by their
// places). Sources are compared only with those of the same tool. Works in a folder made under
// `scratch_root` and removed after. "" on success, else what failed (the tool missing, a limit
// passed, a file that could not be written).
std::string alike_pairs(const std::vector<AlikeSource>& sources, int threshold,
                        const std::string& scratch_root, std::vector<AlikePair>& pairs);

// The parts of `first` found in `second`, the longest first; as alike_pairs for the rest.
std::string matched_parts(const AlikeSource& first, const AlikeSource& second,
                          const std::string& scratch_root, std::vector<MatchedPart>& parts);

} // namespace notare
