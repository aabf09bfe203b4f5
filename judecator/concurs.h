// Contests: a name, a set of problems (each named as the judge names an exercise), a start and
// an end, or for each student D minutes from the first time they open it; the ranking, live,
// frozen for the last minutes if the teacher asks, printable and as CSV; and, for the teacher,
// the pairs of students whose solutions look alike, with a pair side by side.
#pragma once

#include "pagini.h"

#include <cstdint>
#include <string>

namespace judecator {

// What the contests say of a student's access to an exercise now: as the exercise's own
// settings say, allowed (a problem of a contest running for them, or one kept open for practice
// after its end), or hidden (any other, while a contest runs for them).
enum class ContestAccess { as_usual, allowed, hidden };
ContestAccess contest_access(const Visit& v, const std::string& exercise);

// Before a student's submission is stored: false with the refusal (a contest ended, or one
// running whose problem it is not); true otherwise, `contest` set to the contest it counts in
// (0: none).
bool contest_may_submit(const Visit& v, const std::string& exercise, int64_t& contest,
                        Response& refusal);

// After it was stored: the submission that `stored` redirects to counts in `contest`.
void contest_submitted(const Response& stored, int64_t contest);

// The contest running for a student, whose page their home leads to while it runs; 0 for none.
int64_t running_contest(const Visit& v);

// The box of a student's home: the contests to come, running or ended, with their links.
std::string contests_box(const Visit& v);

// The pages of the contests, for the route table (pagini.cpp): the list, a contest, its
// ranking and the ranking as CSV (the teacher's) of the contest numbered args[0].
Response contests(Visit& v, const Args& args);
Response contest(Visit& v, const Args& args);
Response contest_ranking(Visit& v, const Args& args);
Response contest_ranking_csv(Visit& v, const Args& args);

// The teacher's: the contests, a new one, one contest's settings and their change.
Response teacher_contests(Visit& v, const Args& args);
Response teacher_new_contest(Visit& v, const Args& args);
Response teacher_contest(Visit& v, const Args& args);
Response teacher_change_contest(Visit& v, const Args& args);

// The look-alike pairs (asemanari_web.cpp), and a pair side by side.
Response teacher_alike(Visit& v, const Args& args);
Response teacher_alike_pair(Visit& v, const Args& args);

} // namespace judecator
