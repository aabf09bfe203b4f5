// Counts nothing and writes no imagine.out.
int main() {
    return 0;
}
