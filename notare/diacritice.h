// Romanian text as a child types it: letters with or without their diacritics (comma below or
// the cedilla of older keyboards), in any case, with any run of blanks between words.
#pragma once

#include <string>

namespace notare {

// The text with the accented Latin letters (Romanian's ă â î ș ț, in both their comma-below and
// cedilla forms, and the other letters of Latin-1 and Latin Extended-A) written as their base
// letter in the same case, and combining accents dropped; every other byte kept.
std::string without_diacritics(const std::string& text);

// What two spellings of one name share: without diacritics, in lower case, each run of blanks
// (spaces, tabs, no-break spaces) one space, none at either end.
std::string folded_name(const std::string& name);

} // namespace notare
