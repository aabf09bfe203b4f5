/*
 * Holds the table of verdict kinds and decides the verdict of a run. The lookups search that one
 * table and return references or pointers into it, which stay valid because it is a static that
 * does not change. judge turns a run's outcome into a Verdict, comparing the output only when
 * nothing went wrong earlier.
 */
#include "verdict.h"

#include "comparare.h"
#include "context.h"
#include "executie.h"
#include "raspunsuri.h"

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::start_failure;

const std::vector<KindInfo>& verdict_kinds() {
    // Made on first use, so that another unit's constants may be made from it. A solution that
    // does not start counts as a runtime error.
    static const std::vector<KindInfo> kinds = {
        {VerdictKind::ok, "OK", "OK", "OK", "toate testele bune", "#b9e7b9", ""},
        {VerdictKind::wrong, "RG", "gresit", "Raspuns gresit", "răspuns greșit", "#f2a7a7", ""},
        {VerdictKind::time, "LT", "timp", "Limita de timp depasita", "limită de timp", "#f6cf8d",
         ""},
        {VerdictKind::memory, "LM", "memorie", "Limita de memorie depasita", "limită de memorie",
         "#cdb6ef", ""},
        {VerdictKind::runtime, "EE", "executie", "Eroare la executie", "eroare la execuție",
         "#f19fd0", ""},
        {VerdictKind::missing, "FL", "lipsa", "Fisier de iesire lipsa", "fișier lipsă", "#eeea98",
         ""},
        {VerdictKind::compile, "EC", "compilare", "Eroare de compilare", "eroare de compilare",
         "#c9c9c9", ""},
        {VerdictKind::internal, "EI", "interna", "Eroare interna", "evaluarea nu s-a putut face",
         "#999", "#fff"},
    };
    return kinds;
}

const KindInfo& kind_info(VerdictKind kind) {
    for (const KindInfo& k : verdict_kinds())
        if (k.kind == kind)
            return k;
    // Falls back on the last row, so the internal kind has to stay last in the table.
    return verdict_kinds().back();
}

const KindInfo* kind_named(const std::string& abbrev) {
    // Compares the characters, not the pointers, and minds the case: "RG" is found, "rg" is not.
    for (const KindInfo& k : verdict_kinds())
        if (abbrev == k.abbrev)
            return &k;
    return nullptr;
}

std::string legend_entry(const KindInfo& k, const char* what) {
    return k.kind == VerdictKind::ok ? std::string(k.abbrev) : std::string(k.abbrev) + " " + what;
}

std::string failure_group(const std::string& verdict, const std::string& kind,
                          const std::string& reason) {
    // The line end keeps verdict and reason apart in the key. Wrong answers with the same verdict
    // text share one key whatever their differences, while runtime errors with different reasons
    // get separate ones.
    return verdict + "\n" + (kind == kind_abbreviation(VerdictKind::wrong) ? "" : reason);
}

const char* kind_word(VerdictKind kind) {
    return kind_info(kind).word;
}

const char* kind_abbreviation(VerdictKind kind) {
    return kind_info(kind).abbrev;
}

// The verdict of a run; for a wrong answer, `detail` gets the first difference.
Verdict judge(const Settings& s, const Exercise& exercise, const Expected& e, const Ran& ran,
              const Limits& limits, long long limit_kb, std::string& detail) {
    // The first cause that matches decides, so the order matters. A run stopped at a limit may
    // also show a signal or a nonzero exit code, so the limits are tested before those. A missing
    // output file counts only after a normal end; a program that crashed before writing it gets
    // the runtime verdict.
    const Outcome& o = ran.outcome;
    Verdict v;
    if (o.start_error != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::not_started;
        v.start_error = start_failure(o);
    } else if (o.timed_out) {
        v.kind = VerdictKind::time;
    } else if (o.memory_cap || o.peak_kb > limit_kb) {
        v.kind = VerdictKind::memory;
    } else if (o.wrote_too_much) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::output_cap;
        // Bytes to whole megabytes, rounded down: 67108864 gives 64.
        v.cap_mb = limits.write_bytes >> 20;
    } else if (o.signal != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::signal;
        v.signal = o.signal;
    } else if (o.exit_code != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::exit_code;
        v.exit_code = o.exit_code;
    } else if (!exercise.output.empty() && !ran.has_output_file) {
        v.kind = VerdictKind::missing;
    } else {
        // An empty difference means the answers match, so `detail` decides the verdict as well as
        // explaining it. The earlier branches leave `detail` as the caller passed it.
        detail = difference(e.answer, exercise.output.empty() ? ran.out : ran.output_file, s.exact);
        v.kind = detail.empty() ? VerdictKind::ok : VerdictKind::wrong;
    }
    return v;
}

} // namespace notare
