// The tests of each exercise besides its examples: fixed ones at the boundaries that its statement
// draws, then generated inputs from small ones to its limits, in the shapes that find faults.
// Every input is one that the exercise's statement accepts.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

namespace notare {

struct Test {
    std::string what;                         // what the test is, e.g. "n=100000 m=3000, zigzag"
    std::map<std::string, std::string> files; // task files, by name
    std::string typed;                        // standard input
};

// Test k of `total` (k = 0 .. total - 1): the later ones are larger, the last at the limits.
using Generator = Test (*)(int k, int total, std::mt19937& random);

// The generator of the exercise at place `index` of exercitii.txt.
Generator generator(size_t index);

// A count as the tests' labels write it: `one` for 1 ("un rand"), else the number and `many`,
// with "de" from 20 on unless the last two digits are 01 to 19 ("20 de randuri", "101 randuri").
std::string counted(long long n, const std::string& one, const std::string& many);

// The fixed tests of an exercise, drawn from its statement: the ends of its ranges and the shapes
// its rules are about, each described by what it is (`0 x 5, fara puncte`, `CR LF, 3 randuri`).
std::vector<Test> boundary_tests(const std::string& exercise);

// The profiles of a terrain walk, in the order that the tests take them.
enum class Profile { rising, zigzag, valleys, random };

// The moves of a walk of `n` steps in that profile: 'S' up, 'J' down, 'O' level. The valleys
// and the random profile draw on `random`.
std::string profile(Profile kind, long long n, std::mt19937& random);

} // namespace notare
