// The judge's pages: each request routed by its path to a page of the visitor's, the student's or
// the teacher's, with the session it carries; every POST checked against the session's CSRF
// token; every refusal a page that says why.
#pragma once

#include "conturi.h"
#include "http.h"
#include "judecator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace judecator {

// The answer to a request; never throws.
Response handle(Judge& judge, const Request& request);

// The page sent for a body over the limit.
Response too_large(const Judge& judge);

// The most bytes a request body may hold.
size_t body_limit(const Judge& judge, const std::string& path);

// ---- shared by the pages of each kind (pagini.cpp, profesor.cpp) ----

// A request and its session; the cookie to set, when the session is new.
struct Visit {
    Judge& judge;
    const Request& request;
    Session session;
    std::string set_cookie;
    std::string set_hint; // the cookie that says this browser was logged in, set or cleared
};

// The limits a teacher can set, with their defaults.
struct Limit {
    const char* key;
    int64_t fallback, low, high;
    const char* label;
};
extern const Limit LIMITS[];
extern const size_t LIMIT_COUNT;
int64_t limit(const char* key);
// Reads the upload limit again, which the HTTP threads take a body's bound from; at the start
// and after the teacher's settings change.
void refresh_upload_limit(Judge& judge);

std::string csrf_field(const Visit& v);
Response page(const Visit& v, const std::string& title, const std::string& body, int status = 200);
Response fail(const Visit& v, int status, const std::string& title, const std::string& message,
              int64_t retry_after = 0);
Response redirect(const Visit& v, const std::string& location);
Response not_found(const Visit& v);
// A file for the browser to save, under `name`, rather than show.
Response download(const std::string& type, const std::string& name, const std::string& bytes);

// The number in a path's part, or 0.
int64_t number(const std::string& text);

// The submission's report: its state, or its result test by test; the live part of its page.
std::string submission_part(const Visit& v, int64_t id);
// A submission's owner and exercise; false when there is no such submission.
bool submission_owner(int64_t id, int64_t& user, std::string& exercise);

bool exercise_known(const std::string& name);

// The title of an exercise's statement: its first heading, without the name and the dash before it.
std::string statement_title(const std::string& name);

// ---- the pages of the route table (pagini.cpp) that other files make ----

// The path's parts that a route's pattern takes, in order.
using Args = std::vector<std::string>;

// The teacher's pages (profesor.cpp), under /profesor: the class (?parte=1 its live part), as
// CSV; the students, their adding, their codes as CSV, a new code for student args[0]; the
// exercises, a change to exercise args[0]; the problems (probleme.cpp), args[0] what follows
// /profesor/probleme/; the submissions; the settings, and their change.
Response teacher_class(Visit& v, const Args& args);
Response teacher_class_csv(Visit& v, const Args& args);
Response teacher_students(Visit& v, const Args& args);
Response teacher_add_students(Visit& v, const Args& args);
Response teacher_codes_csv(Visit& v, const Args& args);
Response teacher_new_code(Visit& v, const Args& args);
Response teacher_exercises(Visit& v, const Args& args);
Response teacher_change_exercise(Visit& v, const Args& args);
Response teacher_problems(Visit& v, const Args& args);
Response teacher_submissions(Visit& v, const Args& args);
Response teacher_settings(Visit& v, const Args& args);
Response teacher_save_settings(Visit& v, const Args& args);

} // namespace judecator
