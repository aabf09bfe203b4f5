#!/usr/bin/env bash
# Runs every program on each of its examples in a scratch directory, shows what went in and what
# came out, and compares it byte for byte with what the example expects: the console in
# consola.txt, an output file under its own name (*.out). Inputs are the task files (*.in) and the
# typed input (tastatura.txt). A program's first example is examples/NAME/, its further ones
# examples/NAME/exemplul2/, exemplul3/, ... Exits 1, naming each example whose output differs.
# Usage: demo.sh PROGRAMS_DIR EXAMPLES_DIR EXERCISE_LIST (the build's bin/, examples/, exercitii.txt)
set -u
bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
# The names of the exercise list, in its order: the first word of each line that is not a comment.
programs=$(awk '!/^[ \t]*(#|$)/ { print $1 }' "$3") || exit 1
[ -n "$programs" ] || { echo "demo.sh: nu exista niciun exercitiu in $3" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Control characters shown as ^B and the like, so that nothing written is invisible; UTF-8 text
# is left as it is.
visible() { perl -pe 's/([\x01-\x08\x0b-\x1f\x7f])/"^" . chr((ord($1) + 64) % 128)/ge'; }

# Shows a text under a title: its first lines when it is long, and a mark for a missing final
# line break. An empty text is not shown.
show() { # title, file
    [ -s "$2" ] || return 0
    printf -- '--- %s ---\n' "$1"
    local lines
    lines=$(wc -l <"$2")
    if [ "$lines" -gt 16 ]; then
        head -n 10 "$2" | visible
        printf '... (%s randuri in total)\n' "$lines"
    else
        visible <"$2"
        [ -n "$(tail -c 1 "$2")" ] && printf '\n(fara sfarsit de linie)\n'
    fi
    return 0
}

# How many leading bytes two files share.
common_start() {
    local said
    said=$(LC_ALL=C cmp "$1" "$2" 2>&1)
    case "$said" in
    "") wc -c <"$1" ;;
    *differ:*) echo "$said" | sed -E 's/.*(byte|char) ([0-9]+).*/\2/' | awk '{print $1 - 1}' ;;
    *"which is empty"*) echo 0 ;;
    *EOF*) echo "$said" | sed -E 's/.*after (byte|char) ([0-9]+).*/\2/' ;;
    esac
}

run() { # program, typed input file, console file
    (cd "$scratch/work" && "$bin/$1" <"$2" >"$3" 2>"$scratch/errors")
}

# The console as a terminal shows it, each typed line after the output written before the
# program waited for it: the shared start of the full run's output and of runs given only the
# lines before it (followed by the end of the input, or by a token that no program takes).
transcript() { # program, typed input file, full console file
    local lines pos=0 k a b p
    lines=$(awk 'END { print NR }' "$2")
    for ((k = 0; k < lines; k++)); do
        head -n "$k" "$2" >"$scratch/part"
        run "$1" "$scratch/part" "$scratch/out.eof"
        { cat "$scratch/part"; echo '?'; } >"$scratch/part.bad"
        run "$1" "$scratch/part.bad" "$scratch/out.bad"
        a=$(common_start "$3" "$scratch/out.eof")
        b=$(common_start "$3" "$scratch/out.bad")
        p=$((a < b ? a : b))
        p=$((p < pos ? pos : p))
        tail -c +$((pos + 1)) "$3" | head -c $((p - pos))
        sed -n "$((k + 1))p" "$2"
        pos=$p
    done
    tail -c +$((pos + 1)) "$3"
}

# Runs one example: the program NAME on the files of DIR, compared with what DIR expects.
run_example() { # program, example folder, title
    local name=$1 dir=$2 typed=/dev/null status outputs same expected_console file
    printf '=================== %s ===================\n' "$3"
    rm -rf "$scratch/work"
    mkdir -p "$scratch/work"
    for file in "$dir"/*.in; do
        [ -e "$file" ] || continue
        cp "$file" "$scratch/work/"
        show "$(basename "$file") (intrare)" "$file"
    done
    [ -e "$dir/tastatura.txt" ] && typed="$dir/tastatura.txt"

    run "$name" "$typed" "$scratch/console"
    status=$?
    cp "$scratch/errors" "$scratch/errors.full"
    outputs=$(cd "$scratch/work" && ls)
    if [ "$typed" = /dev/null ]; then
        show "consola" "$scratch/console"
    else
        transcript "$name" "$typed" "$scratch/console" >"$scratch/shown"
        show "consola (cu ce s-a tastat)" "$scratch/shown"
    fi
    show "erori" "$scratch/errors.full"

    same=yes
    expected_console="$dir/consola.txt"
    [ -e "$expected_console" ] || expected_console=/dev/null
    cmp -s "$scratch/console" "$expected_console" || same=no
    for file in $outputs; do
        [ -e "$dir/$file" ] && [ "${file%.in}" != "$file" ] && continue
        show "$file (scris)" "$scratch/work/$file"
        cmp -s "$scratch/work/$file" "$dir/$file" 2>/dev/null || same=no
    done
    for file in "$dir"/*.out; do
        [ -e "$file" ] && [ ! -e "$scratch/work/$(basename "$file")" ] && same=no
    done
    [ "$status" -eq 0 ] && [ ! -s "$scratch/errors.full" ] || same=no
    if [ "$same" = yes ]; then
        echo "(la fel ca rezultatul asteptat)"
    else
        printf 'DIFERA de rezultatul asteptat din %s (cod de iesire %s)\n' "$dir" "$status"
        failed+=" $3"
    fi
    echo
}

# Each program's example in examples/NAME/, then its further ones in examples/NAME/exemplulK/.
failed=""
count=0
for name in $programs; do
    run_example "$name" "$examples/$name" "$name"
    count=$((count + 1))
    for ((k = 2; ; k++)); do
        [ -d "$examples/$name/exemplul$k" ] || break
        run_example "$name" "$examples/$name/exemplul$k" "$name/exemplul$k"
        count=$((count + 1))
    done
done

if [ -n "$failed" ]; then
    echo "Exemplele care nu dau rezultatul asteptat:$failed"
    exit 1
fi
# Romanian puts "de" between a number ending in 20..99 or 00 and its noun: 15 exemple, 21 de exemple.
de=""
if [ $((count % 100)) -ge 20 ] || [ $((count % 100)) -eq 0 ]; then
    de="de "
fi
echo "Toate cele $count ${de}exemple dau rezultatul asteptat."
