#include "verdict.h"

#include "comparare.h"
#include "context.h"
#include "executie.h"
#include "raspunsuri.h"

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::start_failure;

// The verdict of a run; for a wrong answer, `detail` gets the first difference.
Verdict judge(const Settings& s, const Exercise& exercise, const Expected& e, const Ran& ran,
              const Limits& limits, long long limit_kb, std::string& detail) {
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
        detail = difference(e.answer, exercise.output.empty() ? ran.out : ran.output_file, s.exact);
        v.kind = detail.empty() ? VerdictKind::ok : VerdictKind::wrong;
    }
    return v;
}

} // namespace notare
