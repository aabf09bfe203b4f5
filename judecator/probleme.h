// The teacher's page "Probleme", under /profesor/probleme: the problems of their own, uploaded
// as zips and checked before they are offered, and any problem downloaded as a zip.
#pragma once

#include "pagini.h"

#include <string>

namespace judecator {

// `rest` is what follows /profesor/probleme/: "" for the page (GET) or an upload (POST),
// "NAME.zip" for a download.
Response problems_page(Visit& v, const std::string& rest);

// The most bytes an upload of a problem may hold.
constexpr size_t PROBLEM_UPLOAD_BYTES = 16u << 20;

} // namespace judecator
