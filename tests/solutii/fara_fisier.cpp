// Writes nothing at all: no output file, nothing on the console.
int main() {
    return 0;
}
