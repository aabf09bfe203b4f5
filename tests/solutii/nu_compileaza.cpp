// Uses a name it never declares.
int main() {
    return nedeclarat;
}
