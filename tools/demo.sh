#!/usr/bin/env bash
# Runs every program on its example in a scratch directory and shows what went in and what came
# out: the task files, the typed input, the console and every file the program wrote.
set -u
bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)

show() { # title, file
    printf -- '--- %s ---\n' "$1"
    cat "$2"
    # Make a missing final line break visible instead of gluing the next heading to it.
    [ -s "$2" ] && [ -n "$(tail -c 1 "$2")" ] && printf '\n(fara sfarsit de linie)\n'
    return 0
}

for dir in "$examples"/*/; do
    name=$(basename "$dir")
    scratch=$(mktemp -d)
    printf '=================== %s ===================\n' "$name"
    typed=/dev/null
    for file in "$dir"*; do
        base=$(basename "$file")
        if [ "$base" = tastatura.txt ]; then
            typed=$file
            show "tastatura (intrare)" "$file"
        else
            cp "$file" "$scratch/"
            show "$base (intrare)" "$file"
        fi
    done
    (cd "$scratch" && "$bin/$name" <"$typed" >"$scratch.consola" 2>"$scratch.erori")
    status=$?
    show "consola" "$scratch.consola"
    [ -s "$scratch.erori" ] && show "erori" "$scratch.erori"
    for file in "$scratch"/*; do
        [ -e "$file" ] || continue
        base=$(basename "$file")
        if [ ! -e "$dir$base" ] || ! cmp -s "$file" "$dir$base"; then
            show "$base (scris)" "$file"
        fi
    done
    [ "$status" -eq 0 ] || printf 'cod de iesire: %s\n' "$status"
    rm -rf "$scratch" "$scratch.consola" "$scratch.erori"
    echo
done
