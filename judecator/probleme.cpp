// The teacher's page "Probleme": a problem of their own uploaded as a zip, checked before it is
// offered, its versions; any problem, built-in or own, downloaded as a zip.
#include "probleme.h"

#include "baza.h"
#include "html.h"
#include "notare_web.h"
#include "probleme_notare.h"

#include "fisiere.h"

#include <filesystem>

namespace judecator {

using rulare::read_file;

namespace fs = std::filesystem;

namespace {

// The field name arhiva must match the key upload() looks up in the request's files. The multipart
// encoding is what makes the browser send the zip's bytes; without it only the file's name would
// come.
std::string upload_form(const Visit& v) {
    return "<h2>O problemă nouă, sau o versiune nouă</h2><p>O arhivă zip cu directorul problemei: "
           "<code>problem.yaml</code>, enunțul (<code>enunt.md</code> sau "
           "<code>problem_statement/problem.ro.md</code>), <code>data/sample/</code> și "
           "<code>data/secret/</code> cu fișiere <code>.in</code> și <code>.ans</code>, modelul în "
           "<code>submissions/accepted/</code> și, unde mai multe răspunsuri sunt bune, "
           "verificatorul în <code>output_validators/</code>; sau o arhivă de olimpiadă, "
           "<code>1-nume.in</code> cu <code>1-nume.ok</code>. Aceeași problemă încărcată din nou "
           "devine versiunea ei următoare; rezultatele vechi rămân.</p>"
           "<form method=\"post\" action=\"/profesor/probleme\" enctype=\"multipart/form-data\">" +
           csrf_field(v) +
           "<label for=\"arhiva\">Arhiva zip</label><input type=\"file\" id=\"arhiva\" "
           "name=\"arhiva\" accept=\".zip\"><button type=\"submit\">Încarcă și verifică"
           "</button></form>";
}

// Three parts in order: the table of the teacher's own problems, the upload form, then the
// built-in exercises as links to their zips.
Response list_page(const Visit& v) {
    std::string rows;
    for (const std::string& name : own_problem_names()) {
        // The summary lies beside the package in the version's folder, where check_upload left it:
        // for version 3, 3/pachet and 3/rezumat.txt. Taking the parent of own_package therefore
        // gives the latest version's summary.
        const std::string summary =
            read_file((fs::path(own_package(name)).parent_path() / "rezumat.txt").string());
        rows += "<tr><td><a href=\"/exercitiu/" + esc(name) + "\">" + esc(name) +
                "</a></td><td class=\"numar\">" + std::to_string(own_version(name)) +
                "</td><td><pre class=\"rezumat\">" + esc(summary) +
                "</pre></td><td><a href=\"/profesor/probleme/" + esc(name) +
                ".zip\">Descarcă</a></td></tr>";
    }
    std::string body =
        "<h1>Problemele</h1><p>Problemele profesorului se deschid, se închid și se evaluează din "
        "nou pe pagina <a href=\"/profesor/exercitii\">Exerciții</a>, ca exercițiile incluse.</p>";
    body += rows.empty() ? "<p>Nicio problemă încărcată încă.</p>"
                         : "<table id=\"probleme\"><tr><th>problema</th><th>versiunea</th>"
                           "<th>ce are</th><th></th></tr>" +
                               rows + "</table>";
    body += upload_form(v);
    std::string built_in;
    // Version 0 means that no package was kept under this name, so the teacher's own problems,
    // already in the table above, are left out here.
    for (const std::string& name : exercise_list())
        if (own_version(name) == 0)
            built_in += "<li><a href=\"/profesor/probleme/" + esc(name) + ".zip\">" + esc(name) +
                        ".zip</a></li>";
    body += "<h2>Exercițiile incluse, ca arhive</h2><p>Fiecare cu enunțul, exemplele, testele "
            "sămânței clasei cu răspunsurile modelului și sursa modelului.</p><ul>" +
            built_in + "</ul>";
    return page(v, "Problemele", body);
}

// One call to check_upload both judges the zip and, when it finds no fault, keeps it as the next
// version; the rest only turns its UploadCheck into a page.
Response upload(const Visit& v) {
    // A form sent with no file chosen can still carry the field, with no bytes, so an absent field
    // and an empty one get the same 400.
    const auto file = v.request.files.find("arhiva");
    if (file == v.request.files.end() || file->second.empty())
        return fail(v, 400, "Lipsește arhiva", "Alegeți arhiva zip a problemei.");
    // The zip's own name matters when its contents are not inside a single top folder: suma.zip
    // with problem.yaml at its top becomes the problem suma. With no name sent, the empty string
    // lets check_upload fall back to "problema".
    const auto sent_as = v.request.filenames.find("arhiva");
    // The model and the checker run over the tests inside this call, so the answer waits for them.
    const UploadCheck c =
        check_upload(file->second, sent_as == v.request.filenames.end() ? "" : sent_as->second);
    if (!c.accepted) {
        // Faults can come several at once, such as a name already taken by a built-in together
        // with a missing statement. Their text may quote names from the zip, hence the escaping.
        std::string list;
        for (const std::string& fault : c.faults)
            list += "<li>" + esc(fault) + "</li>";
        return page(v, "Problema nu e primită",
                    "<h1>Problema nu e primită</h1><p class=\"eroare\">Arhiva are " +
                        std::string(c.faults.size() == 1 ? "o greșeală" : "greșelile") +
                        " de mai jos; nimic nu a fost schimbat.</p><ul id=\"greseli\">" + list +
                        "</ul><p><a href=\"/profesor/probleme\">Înapoi la probleme</a></p>",
                    400);
    }
    return page(v, "Problema e primită",
                "<h1>Problema " + esc(c.name) + " e primită</h1><p class=\"bun\">Versiunea " +
                    std::to_string(c.version) +
                    ". Elevii o văd după ce o deschideți pe pagina <a "
                    "href=\"/profesor/exercitii\">Exerciții</a>.</p><pre id=\"rezumat\">" +
                    esc(c.summary) +
                    "</pre><p><a href=\"/profesor/probleme\">Înapoi la probleme</a></p>");
}

} // namespace

// An empty rest is the page itself, by GET or POST; anything else must be a download, so a POST to
// suma.zip ends as not found.
Response problems_page(Visit& v, const std::string& rest) {
    const bool post = v.request.method == "POST";
    if (rest.empty())
        return post ? upload(v) : list_page(v);
    const std::string suffix = ".zip";
    // The strict size test turns away a bare ".zip", which would leave an empty name, and keeps
    // the subtraction from wrapping on shorter text. For "suma.zip", 8 characters, the comparison
    // starts at 4 and the name is "suma".
    if (!post && rest.size() > suffix.size() &&
        rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string name = rest.substr(0, rest.size() - suffix.size());
        if (!exercise_known(name))
            return not_found(v);
        // The seed and the number of tests shape a built-in's archive only; a problem of the
        // teacher's is packed from its latest kept package, whatever they are.
        const std::string zip =
            problem_zip(name, static_cast<unsigned>(setting_number("seed", DEFAULT_SEED)),
                        static_cast<int>(setting_number("tests", DEFAULT_TESTS)));
        // The name is known by now, so an empty result means the archive could not be made, for
        // instance because problem_zip caught an InternalError while the model was answering.
        if (zip.empty())
            return fail(v, 500, "Arhiva nu se poate face",
                        "Arhiva problemei " + name + " nu s-a putut face.");
        return download("application/zip", name + ".zip", zip);
    }
    return not_found(v);
}

} // namespace judecator
