/*
 * Reads the given solutions into memory, has alike_pairs compare them with a scratch folder at
 * hand, then prints the pairs it hands back and a closing total. A failure before that goes to
 * standard error, with nothing yet on standard output.
 */
#include "asemanari.h"

#include "asemanare.h"
#include "fisiere.h"
#include "generatoare.h"
#include "raport.h"

#include <cstdio>

using notare::alike_pairs;
using notare::AlikePair;
using notare::AlikeSource;
using notare::counted;
using notare::shown;
using notare::source_language;
using rulare::read_file;

int print_alike(const Options& o, Scratches& scratches) {
    std::vector<AlikeSource> sources;
    // Kept in the order of o.solutions: the indices in each AlikePair are used below to look the
    // paths up there.
    for (const std::string& path : o.solutions)
        sources.push_back({path, source_language(path), read_file(path)});
    const std::string root = scratches.make();
    if (root.empty()) {
        std::fprintf(stderr, "evaluator: eroare interna: nu se poate crea un director temporar\n");
        return 3;
    }
    std::vector<AlikePair> pairs;
    const std::string error = alike_pairs(sources, o.alike, root, pairs);
    // Removed before the error is looked at, so both ways out pass through it.
    scratches.remove(root);
    if (!error.empty()) {
        std::fprintf(stderr, "evaluator: %s\n", error.c_str());
        return 3;
    }
    for (const AlikePair& p : pairs)
        std::printf("%3d%%  %s  %s\n", p.share, shown(o.solutions[p.first]).c_str(),
                    shown(o.solutions[p.second]).c_str());
    // Unordered pairs, n * (n - 1) / 2: 4 solutions give 6, a single one gives 0. In long long, so
    // that the product is not computed in int.
    const long long n = static_cast<long long>(o.solutions.size());
    if (pairs.empty())
        std::printf("Nicio pereche nu se aseamana in proportie de cel putin %d%% (perechi "
                    "comparate: %lld).\n",
                    o.alike, n * (n - 1) / 2);
    else
        std::printf("Se aseamana in proportie de cel putin %d%%: %s (perechi comparate: %lld).\n",
                    o.alike,
                    counted(static_cast<long long>(pairs.size()), "o pereche", "perechi").c_str(),
                    n * (n - 1) / 2);
    // Output is buffered, so a failed write may show only at this flush; it then outranks the
    // result, and 3 is returned even when pairs were found.
    return std::fflush(stdout) != 0 ? 3 : pairs.empty() ? 0 : 1;
}
