#!/usr/bin/env bash
# The Debian packages the project needs, by what needs them: the one list that the make targets,
# CI and the README's apt line take them from. Given groups, installs those of their packages
# that are missing, with apt-get, when it can (as root, or through sudo without a password), and
# otherwise stops with the one line to run.
# Usage: dependinte.sh GROUP...          install what the groups need where it is missing
#        dependinte.sh --lista [GROUP...] print their packages on one line (no group: all)
set -u

GROUPS_IN_ORDER="construire teste judecator browser limbaje"
packages_of() { # group
    case "$1" in
    construire) echo g++ cmake make libyaml-cpp-dev ;;
    teste) echo libgtest-dev clang-format bubblewrap similarity-tester python3 ;;
    judecator)
        echo libmicrohttpd-dev libsqlite3-dev libmd4c-dev libmd4c-html0-dev libsodium-dev \
            libarchive-dev pkg-config bubblewrap similarity-tester
        ;;
    browser) echo chromium chromium-driver python3-selenium ;;
    limbaje) echo fp-compiler python3 ;;
    *) return 1 ;;
    esac
}

usage() {
    cat <<EOF
Utilizare: tools/dependinte.sh GRUP...
       tools/dependinte.sh --lista [GRUP...]
Instaleaza cu apt-get pachetele Debian ale grupurilor care lipsesc (ca root sau prin sudo fara
parola); altfel spune comanda de rulat. --lista scrie pachetele grupurilor pe un rand (fara grup:
toate).
Grupuri: construire (compilatorul, CMake, make), teste (make test, make lint, make format-check),
judecator (make judecator), browser (testul judecatorului in browser), limbaje (Free Pascal si
Python 3, pentru solutiile .pas si .py: make test, make judecator).
EOF
}

# The packages of the groups, each once, in the groups' order; exits 2 on an unknown group.
list=()
collect() { # group...
    local group package seen
    for group in "$@"; do
        if ! packages_of "$group" >/dev/null; then
            echo "dependinte.sh: nu exista grupul \"$group\" (grupuri: $GROUPS_IN_ORDER)" >&2
            exit 2
        fi
        for package in $(packages_of "$group"); do
            for seen in "${list[@]}"; do
                [ "$seen" = "$package" ] && continue 2
            done
            list+=("$package")
        done
    done
}

installed() { # package
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

missing=()
find_missing() {
    local package
    missing=()
    for package in "${list[@]}"; do
        installed "$package" || missing+=("$package")
    done
}

case "${1:-}" in
-h | --help)
    usage
    exit 0
    ;;
--lista)
    shift
    if [ $# -eq 0 ]; then
        # Word splitting is what is wanted: the names are single words.
        # shellcheck disable=SC2086
        set -- $GROUPS_IN_ORDER
    fi
    collect "$@"
    echo "${list[*]}"
    exit 0
    ;;
"" | -*)
    usage >&2
    exit 2
    ;;
esac

collect "$@"
if ! command -v dpkg-query >/dev/null; then
    echo "dependinte.sh: fara dpkg-query (nu e Debian sau Ubuntu) pachetele nu se pot verifica;" \
        "pe Debian ele sunt: ${list[*]}" >&2
    exit 0
fi
find_missing
[ ${#missing[@]} -eq 0 ] && exit 0

# As root apt-get runs as it is; otherwise through sudo when it needs no password (CI, a
# container, a user allowed to), since a password prompt would hang a run with no terminal.
if [ "$(id -u)" -eq 0 ]; then
    as_root=(env)
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n env)
else
    echo "dependinte.sh: lipsesc pachetele ${missing[*]}. Instalati-le cu:" >&2
    echo "    sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "dependinte.sh: se instaleaza ${missing[*]}"
if ! "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update; then
    echo "dependinte.sh: apt-get update a esuat" >&2
    exit 1
fi
if ! "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"; then
    echo "dependinte.sh: apt-get install ${missing[*]} a esuat" >&2
    exit 1
fi
find_missing
if [ ${#missing[@]} -gt 0 ]; then
    echo "dependinte.sh: dupa apt-get install tot lipsesc ${missing[*]}" >&2
    exit 1
fi
