/* majuscule in C: the words of the first line, each on its own line, first letter in upper
   case; anything but a-z and A-Z separates them. */
#include <ctype.h>
#include <stdio.h>

static int letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int main(void) {
    int c, in_word = 0;
    while ((c = getchar()) != EOF && c != '\n') {
        if (letter(c)) {
            putchar(in_word ? c : toupper(c));
            in_word = 1;
        } else if (in_word) {
            putchar('\n');
            in_word = 0;
        }
    }
    if (in_word)
        putchar('\n');
    return 0;
}
